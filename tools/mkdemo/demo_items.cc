/*
 * Builds the items that the demo packets are filled with. MakeItem copies addresses, stamp, text
 * and method into one item, and MakeListItem builds on it for mail to many nodes, whose list
 * EveryNth can supply. RecordAndText prepares a text that opens with a binary record.
 */
#include "mkdemo/demo_items.h"

#include <algorithm>
#include <utility>

namespace vx2::demo {

fixture::Item MakeItem(uint16_t main_type, uint16_t minor_type, Who from,
                       Who to, uint32_t stamp, std::string text,
                       uint16_t method) {
  fixture::Item item;
  item.main_type = main_type;
  item.minor_type = minor_type;
  item.from_node = from.node;
  item.from_user = from.user;
  item.to_node = to.node;
  item.to_user = to.user;
  item.stamp = stamp;
  item.text = std::move(text);
  item.method = method;
  return item;
}

fixture::Item MakeListItem(uint16_t main_type, uint16_t minor_type, Who from,
                           std::vector<uint16_t> nodes, uint32_t stamp,
                           std::string text, uint16_t method) {
  // The list is a by-value copy, so sorting leaves the caller's order alone. The single
  // destination is then set to zero.
  std::sort(nodes.begin(), nodes.end());
  fixture::Item item = MakeItem(main_type, minor_type, from, {0, 0}, stamp,
                                std::move(text), method);
  item.To(std::move(nodes));
  return item;
}

std::string RecordAndText(const fixture::Bytes& record,
                          const std::string& text) {
  return fixture::ToString(record) + text;
}

std::vector<uint16_t> EveryNth(const std::vector<uint16_t>& nodes, size_t count,
                               size_t step, uint16_t skip) {
  std::vector<uint16_t> sorted = nodes;
  std::sort(sorted.begin(), sorted.end());
  std::vector<uint16_t> out;
  for (size_t i = 0; i < sorted.size() && out.size() < count; i += step) {
    // A skipped node does not count towards the limit: from 1, 5, 7, 9 with count 2, step 1 and
    // skip 1, the result is 5, 7.
    if (sorted[i] != skip) out.push_back(sorted[i]);
  }
  return out;
}

}  // namespace vx2::demo
