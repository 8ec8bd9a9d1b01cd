// Packets that came to grief: line noise before the first item and between
// items, a packet cut short, a compressed packet and a stub of a file.
#include <string>

#include "mkdemo/demo_items.h"
#include "mkdemo/demo_nodes.h"
#include "mkdemo/demo_packets.h"

namespace vx2::demo {
namespace {

using fixture::Bytes;
using fixture::Item;
using fixture::Packet;
using namespace briq;

constexpr Who kAda = {kHost, 1};
constexpr Who kHostBbs = {kHost, 0};

Bytes RandomBytes(Rng& rng, size_t count) {
  Bytes out;
  for (size_t i = 0; i < count; ++i) {
    out.push_back(static_cast<uint8_t>(rng.Next() & 0xFF));
  }
  return out;
}

Item Chatter(DemoClock& clock, uint16_t from, uint16_t user, const char* sender,
             int hours, const char* title, std::string body) {
  const uint32_t t = clock.HoursAgo(hours);
  return MakeItem(2, 0, {from, user}, kAda, t,
                  MailText(title, sender, t, body));
}

}  // namespace

std::vector<DemoPacket> DamagedPackets(DemoClock& clock, Rng& rng) {
  std::vector<DemoPacket> out;
  {
    // A modem hung up mid-transfer and left its noise in front.
    Packet p;
    p.Junk(fixture::ToBytes("+++ATH0\r\n\x1a"));
    p.Add(Chatter(clock, kCedarRidge, 6, "Hank Doyle #6 @23", 40,
                  "Noisy line again",
                  Lines({"Sorry about the garbage at the start of the "
                         "packet - the phone company",
                         "is digging up the road again."})));
    p.Add(Chatter(clock, kCedarRidge, 6, "Hank Doyle #6 @23", 39,
                  "Re: Noisy line again",
                  Lines({"Second try. If this one arrives, the new "
                         "filter works."})));
    const uint32_t t = clock.HoursAgo(38);
    p.Add(MakeItem(3, 1010, {kCedarRidge, 6}, kHostBbs, t,
                   MailText("Line noise tips", "Hank Doyle #6 @23", t,
                            Lines({"Ferrite beads. Lots of ferrite beads."}))));
    out.push_back({"CHECK.NET", p.bytes()});
  }
  {
    // A held packet with noise between items.
    Packet p;
    p.Add(Chatter(clock, kNightOwl, 14, "Tilly Okonkwo #14 @17", 50,
                  "Hold my mail please",
                  Lines({"Going camping for a week - hold everything for "
                         "me, Ada!"})));
    p.Junk(Bytes{0x00, 0xFF, 0x13, 0x11, 0x7E});
    p.Add(Chatter(clock, kNightOwl, 14, "Tilly Okonkwo #14 @17", 49,
                  "Forgot one thing",
                  Lines({"...and water the tomatoes if you drive by."})));
    p.Junk(RandomBytes(rng, 30));
    p.Add(Chatter(clock, kNightOwl, 14, "Tilly Okonkwo #14 @17", 48,
                  "Back early",
                  Lines({"It rained. It rained a lot. Send it all!"})));
    out.push_back({"S17.HLD", p.bytes()});
  }
  {
    // The disk filled up while the last item was being written.
    Packet p;
    p.Add(Chatter(clock, kPowersOfTwo, 2, "Sam Achterberg #2 @2048", 20,
                  "Disk space", Lines({"Is your disk full again?"})));
    p.Add(Chatter(clock, kPowersOfTwo, 2, "Sam Achterberg #2 @2048", 19,
                  "Big news",
                  Lines({"I got the 40 megabyte drive! Forty! I will never "
                         "fill that up."})));
    p.Add(Chatter(clock, kPowersOfTwo, 2, "Sam Achterberg #2 @2048", 18,
                  "Re: Big news",
                  Lines({"Update: the 40 megabyte drive is full. I have "
                         "learned nothing.",
                         "Anyway, here is the full list of what I put on it, "
                         "in order of regret:",
                         "  1. Every shareware game ever released",
                         "  2. Three copies of the same GIF of a cat",
                         "  3. The node list, twice"})));
    p.Cut(60);
    out.push_back({"TEMP1.NET", p.bytes()});
  }
  {
    // A compressed packet: readable only after the network software
    // unpacks it.
    Bytes bytes = {0xFE, 0xFF, 0xFE, 0xFF};
    fixture::Append(bytes, RandomBytes(rng, 700));
    out.push_back({"UNWANTED.NET", bytes});
  }
  {
    // Too short for even one item header.
    Bytes bytes =
        MakeItem(2, 0, {kHub, 1}, kAda, clock.HoursAgo(2), "").Header();
    bytes.resize(23);
    out.push_back({"P3.123", bytes});
  }
  return out;
}

}  // namespace vx2::demo
