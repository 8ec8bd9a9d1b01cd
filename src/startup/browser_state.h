// What the packet browser's pieces share: its own state, where it goes on
// after a key, and the small painters and questions they all use.
#ifndef VX2_STARTUP_BROWSER_STATE_H_
#define VX2_STARTUP_BROWSER_STATE_H_

#include <cstdint>
#include <string>

#include "startup/browser_ops.h"
#include "ui/questions.h"  // Ask, ErrorPause: the browser's questions

namespace vx2 {

struct App;

// Where the browser goes on.
enum class Flow {
  kKeys,    // the next key of the loaded packet
  kChoose,  // rewrite or drop the marks of the packet, then load one
  kLoad,    // load a packet (the old one is closed already)
  kLoaded,  // a packet was pre-scanned again (after a rewrite)
  kEnd,     // leave the browser
};

struct BrowserState {
  App& app;
  const BrowserOps& ops;
  // The operator asked to rewrite the packet before loading another one.
  bool rewrite_requested = false;
  // The current item before a view was opened.
  int32_t saved_item = 0;
  // The current item is marked deleted (flag 2) or blanked (flag 4).
  bool item_deleted = false;
};

// The header panel of the current item, the status line and the two
// message lines of the browser.
void Redraw(BrowserState& b);
// The whole browser screen, after a full-screen view.
void Repaint(BrowserState& b);
// The tag mark of the current item in the header panel.
void ShowTagMark(App& app);
// The packet's size in the header panel.
void ShowPacketSize(App& app, int64_t size);

// n + " item" + "s" unless n is 1.
std::string ItemCount(int32_t n);
// Closes the packet and its item index file, and deletes the index.
void ClosePacket(App& app);
// Rewrites the loaded packet (when the program can).
void RewriteLoaded(BrowserState& b);

// The inner loop: one key at a time until the browser leaves the packet.
Flow BrowseItems(BrowserState& b);
// Whether the browser acts on a key (typed, or sent by a menu entry): the
// key is in its key table and the operation is part of the program.
bool BrowserKeyWorks(const App& app, const std::string& key);

// Mass delete (Ctrl+D), mass restore (Ctrl+R), truncate here (Alt+T).
void MassDelete(BrowserState& b);
void MassRestore(BrowserState& b);
void TruncateHere(BrowserState& b);

// Extract the current item (Alt+E) or a range of items (Ctrl+E).
void ExtractCurrent(BrowserState& b);
void MassExtract(BrowserState& b);

// Rewrite the packet (Alt+C), load a new packet (ESC, Alt+K), exit (Alt+X).
Flow RewritePacket(BrowserState& b);
Flow LoadNewPacket(BrowserState& b);
Flow ExitBrowser(BrowserState& b);

// Settings keys: the optional-lines value (Ctrl+O), the next screen size
// (Ctrl+V), high resolution (Alt+V), writing BRIQ.INI (Alt+W).
void AskOptLinesValue(BrowserState& b);
void NextScreenSize(BrowserState& b);
void ToggleHighRes(BrowserState& b);
void WriteSettings(BrowserState& b);

}  // namespace vx2

#endif  // VX2_STARTUP_BROWSER_STATE_H_
