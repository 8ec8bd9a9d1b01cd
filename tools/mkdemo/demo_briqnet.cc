// BRIQnet's everyday traffic at Lantern Hollow BBS (node 1): the inbound
// packet from the hub, the outbound packet to it, local mail and dead mail.
#include <string>

#include "fixtures/ext_records.h"
#include "mkdemo/demo_items.h"
#include "mkdemo/demo_nodes.h"
#include "mkdemo/demo_packets.h"

namespace vx2::demo {
namespace {

using fixture::Item;
using fixture::Packet;
using namespace briq;

// A Who is a node number followed by a user number. User 0, as in kHostBbs, is used for items that
// concern the system and not one of its users.
constexpr Who kAda = {kHost, 1};  // the sysop of Lantern Hollow
constexpr Who kHostBbs = {kHost, 0};

// Adds the closing zero as a real byte, because joining a plain literal stops before its own
// terminator. Nul("3301") is five bytes long.
std::string Nul(std::string_view text) {
  std::string out(text);
  out += '\0';
  return out;
}

// A sub-board name padded with zero bytes to the 8 bytes the subtype field
// takes.
std::string SubName(std::string_view name) {
  // "LANTERN" has seven letters and gains one zero byte. A name of eight letters would fill the
  // field with no zero after it, and a longer one would be cut to eight.
  std::string out(name);
  out.resize(8, '\0');
  return out;
}

// The notes have no length in front of them, so kMusicEnd has to follow to show where the tune
// stops and ordinary text goes on.
std::string MusicLine(std::string_view notes) {
  return std::string(1, kEsc) + "[M " + std::string(notes) + kMusicEnd;
}

// The showcase e-mail: every way the BBS decorates a text.
std::string MeetupMail(uint32_t stamp) {
  // The marks are turned into strings first: adding a single character to a literal would move a
  // pointer instead of joining text. The digit directly after kOptional belongs to the mark, so
  // the visible text starts behind it.
  const std::string opt1 = std::string(1, kOptional) + "1";
  const std::string opt5 = std::string(1, kOptional) + "5";
  const std::string centre(1, kCentre);
  // Several colour systems are mixed on purpose, so each has to be ended in its own way. In the
  // agenda, "0;37" after RETRO first clears the bold that "1;31" switched on and then sets white;
  // "37" alone would leave the rest of the line bold. The blinking "5;35" is likewise ended by
  // "0". The stamp passed here must be the one given to the item, so that the date in the text
  // agrees with the item's own.
  return MailText(
      "Saturday sysop summit", "Marcus Velloway #3 @12", stamp,
      Lines({
          Heart(1) + "Hi Ada!",
          "",
          "Just confirming the " + Heart(5) + "Saturday meetup" + Heart(0) +
              " at the Copper Kettle cafe. I've",
          "booked the back room from 2pm. Bring the |14null-modem cable|07 - "
          "Jun swears his",
          "old Amiga still boots, and we all want to see that copper-list "
          "demo in person.",
          "",
          centre + Heart(3) +
              "*** LANTERN HOLLOW & COPPER KETTLE SYSOP "
              "SUMMIT ***",
          centre + Heart(7) + "Saturday, 2pm, back room - the coffee is on me",
          "",
          Ansi("1;33") + "Agenda" + Ansi("0") + ":",
          Ansi("36") + "  1." + Ansi("37") +
              " Swapping the evening echo schedule (we both poll at 02:00!)",
          Ansi("36") + "  2." + Ansi("37") + " Who keeps the " + Ansi("1;31") +
              "RETRO" + Ansi("0;37") + " sub alive when Gus goes fishing",
          Ansi("36") + "  3." + Ansi("37") + " Pie. There will be pie. " +
              Ansi("5;35") + "Rhubarb." + Ansi("0"),
          "",
          opt1 + "Parking is behind the bakery; the meter is broken in "
                 "our favour.",
          opt5 + "Co-sysops only: the spare key is under the ceramic frog.",
          MusicLine("T160 O4 L8 C E G > C < G E L4 C"),
          "|10See you there,|07",
          "  -- Marcus",
          "",
          Heart(2) + "... Copper Kettle Online: fresh coffee, warm modems" +
              Heart(0),
      }));
}

// Decorated with Heart codes alone, without ANSI. Every marked piece goes back to Heart(0) on the
// same line, so nothing carries over into the next one.
std::string RecipeMail(uint32_t stamp) {
  return MailText(
      "Re: that soup you mentioned", "Tilly Okonkwo #14 @17", stamp,
      Lines({
          "Ada,",
          "",
          "You asked, so here it is - " + Heart(3) + "Night Owl Pepper Pot" +
              Heart(0) + ", serves four hungry sysops:",
          "",
          Heart(4) + "  *" + Heart(0) +
              " 2 onions, 3 cloves of garlic, a thumb "
              "of ginger",
          Heart(4) + "  *" + Heart(0) +
              " 1 scotch bonnet (ONE, Ada. Not three.)",
          Heart(4) + "  *" + Heart(0) +
              " 500 g pumpkin, a tin of tomatoes, a "
              "handful of thyme",
          Heart(4) + "  *" + Heart(0) + " stock to cover, salt, and patience",
          "",
          "Simmer for as long as a 2400 baud download of a 1 MB file takes.",
          "You will know it is done when the house smells like my "
          "grandmother's.",
          "",
          "Tilly",
      }));
}

// The sender line gives neither user nor node number, in keeping with the item that carries it,
// whose sender is node 0, user 65535.
std::string FeedbackMail(uint32_t stamp) {
  return MailText(
      "Network feedback", "BRIQnet Coordinator", stamp,
      Lines({
          "Thank you for taking part in this month's network survey.",
          "Average transfer time across the net dropped to 4 minutes 12 "
          "seconds.",
          "Lantern Hollow was among the ten most reliable nodes. Well done!",
      }));
}

// Items are added from the oldest to the newest: the hours passed to HoursAgo fall from 30 to 1
// and never rise. A new item belongs where its age fits if that order is to hold. Many of the
// items tie in with the other packets (requests and answers, mail and receipts), so a changed
// title, sub or age may need a matching change there.
Packet InboundPacket(DemoClock& clock) {
  Packet p;
  const Who to_ada = {kHost, 1};
  {
    // The time is taken once and used for both the item and its text, so the two cannot differ.
    // The braces let every item have its own t.
    const uint32_t t = clock.HoursAgo(30);
    p.Add(MakeItem(2, 0, {kCopperKettle, 3}, to_ada, t, MeetupMail(t)));
  }
  {
    const uint32_t t = clock.HoursAgo(28);
    p.Add(MakeItem(2, 0, {kNightOwl, 14}, to_ada, t, RecipeMail(t)));
  }
  {
    // Minor type 1 under mail marks a purge notice; the by-name mail further down uses the same
    // minor type for the same purpose. The date in the text is 86400 * 5 = 432000 seconds, five
    // days, before the notice itself. kGone1 is also the addressee of the oldest item in
    // DeadPacket.
    const uint32_t t = clock.HoursAgo(27);
    p.Add(MakeItem(
        2, 1, {kHub, 1}, to_ada, t,
        MailText("Purged mail notice", "NetPurge @2", t,
                 Lines({"Mail from your system to @" + std::to_string(kGone1) +
                            " was purged: that node left the network on " +
                            ShortDate(t - 86400 * 5) + ".",
                        "Please update your address book."}))));
  }
  {
    // Same main type as ordinary mail: only the minor type and the sender line show that a program
    // wrote it.
    const uint32_t t = clock.HoursAgo(26);
    p.Add(MakeItem(
        2, 2, {kHub, 1}, to_ada, t,
        MailText("Weekly network statistics", "AutoSend @2", t,
                 Lines({Ansi("1;36") + "BRIQnet weekly figures" + Ansi("0"), "",
                        "  Nodes listed ........ 420",
                        "  Items routed ........ 18,342",
                        "  Dead items .......... 17",
                        "  Busiest sub ......... GENCHAT (2,911 posts)", "",
                        "Your node handled 311 items. Thank you for carrying "
                        "the mail!"}))));
  }
  {
    // DeadPacket holds a mail to this same node, kGone2, stamped 200 hours ago, so this notice at
    // 25 hours has something to refer to.
    const uint32_t t = clock.HoursAgo(25);
    p.Add(MakeItem(
        2, 3, {kHub, 1}, to_ada, t,
        MailText("Dead mail returned", "Dead-Fix @2", t,
                 Lines({"An item from your system could not be delivered "
                        "and has been returned.",
                        "Destination @" + std::to_string(kGone2) +
                            " is not in BBSDATA.NET. Check DEAD.NET."}))));
  }
  {
    // The phone number is the one OutboundPacket announces in its post about the new line; the two
    // should change together.
    const uint32_t t = clock.HoursAgo(24);
    p.Add(MakeItem(
        2, 10, {kHub, 1}, to_ada, t,
        MailText(
            "Your BBSLIST entry", "NetEdit @2", t,
            Lines({"Your listing was updated as requested:",
                   "  Name  : Lantern Hollow BBS", "  Speed : 28800",
                   "  Phone : 206-624-0142",
                   "The change goes out with the next BBSLIST update."}))));
  }
  {
    // Feedback from the network itself: no sending node, user 65535.
    const uint32_t t = clock.HoursAgo(23);
    // The destination node is 0 as well, unlike to_ada, which names kHost. User 65535 is the
    // highest 16-bit value and would turn into -1 if read as a signed number.
    Item item = MakeItem(2, 0, {0, 65535}, {0, 1}, t, FeedbackMail(t));
    p.Add(item);
  }
  {
    // Minor type 7 is used by no other mail in this packet; the text itself says that it was set
    // wrongly.
    const uint32_t t = clock.HoursAgo(22);
    p.Add(
        MakeItem(2, 7, {kSiliconOrchard, 2}, to_ada, t,
                 MailText("Test of the new mailer", "Ravi Sundaram #2 @512", t,
                          Lines({"If you can read this, my mail door sets "
                                 "the minor type wrong again.",
                                 "Sorry - it is being rewritten in C as we "
                                 "speak."}))));
  }
  {
    // Mail that came in through the hub's gateway from another network.
    const uint32_t t = clock.HoursAgo(22);
    // The item can only name the hub as its sender, so the writer's address in the other network
    // travels in the body, in an optional line marked 0 that comes before the greeting.
    p.Add(MakeItem(
        2, 0, {kHub, 30}, to_ada, t,
        MailText("Greetings across the gateway", "Bjorn Aasen #30 @2", t,
                 Lines({std::string(1, kOptional) + "0FidoAddr: 2:201/330",
                        "Hello Ada,", "",
                        "a friend in Seattle gave me your address. I run a "
                        "small board in Bergen",
                        "and collect lighthouse pictures - I hear you know "
                        "someone who takes them?",
                        "", "Best regards from a rainy coast,", "Bjorn"}))));
  }
  {
    const uint32_t t = clock.HoursAgo(21);
    // Mail by name: the recipient's name is the first argument of ByNameText and goes into the
    // text. The item here still carries Ada's user number too.
    p.Add(MakeItem(
        7, 0, {kHarborLights, 9}, to_ada, t,
        ByNameText("Ada Renn", "Lighthouse photos", "Greta Lindqvist #9 @64", t,
                   Lines({"Ada - I finally scanned the lighthouse photos from "
                          "the picnic.",
                          "They are in my file area as LIGHTHS1.GIF to "
                          "LIGHTHS4.GIF.",
                          "The one of Gus and the seagull is " + Heart(5) +
                              "priceless" + Heart(0) + ".",
                          "", "Greta"}))));
  }
  {
    // The by-name counterpart of the purge notice above: main type 7 in place of 2, with the same
    // minor type 1.
    const uint32_t t = clock.HoursAgo(20);
    p.Add(MakeItem(
        7, 1, {kHub, 1}, to_ada, t,
        ByNameText("Ada Renn", "Purged: mail by name", "NetPurge @2", t,
                   Lines({"Mail by name to 'Oswin Pike' was purged: "
                          "no such user on @404."}))));
  }
  // Posts in the numbered subs.
  struct PostText {
    // Becomes the minor type of the post, which is how a numbered sub is identified.
    uint16_t sub;
    Who from;
    // Age in hours. The table runs from 19 down to 15 to fit between the item before it (20) and
    // the one after it (14).
    int hours;
    const char* title;
    // Repeats the numbers in from as text, for example user 4 as "#4 @5". Nothing derives one from
    // the other, so both must be edited together.
    const char* sender;
    std::string body;
  };
  // The second and third entries form a thread: same sub 2112, the title repeated behind "Re: ",
  // and the reply one hour younger. OutboundPacket adds a further reply under the same title.
  const PostText posts[] = {
      {1010,
       {kHub, 1},
       19,
       "Welcome to the new sysops",
       "Nadia Brightwater #1 @2",
       Lines({"Please give a warm welcome to the three new nodes that joined "
              "this week:",
              "  @40000 Far Shore Gateway, @51234 Northern Relay and @65000 "
              "Edge of the Map.",
              "Their numbers are high on purpose - the new range above 32767 "
              "is open now.",
              "If your software shows them as negative numbers, it is time "
              "for an update!"})},
      {2112,
       {kRustyModem, 4},
       18,
       "Found: a boxed 300 baud acoustic coupler",
       "Old Gus #4 @5",
       Lines({"At the flea market this morning, still in its box, manual and "
              "all.",
              "Two rubber cups and a dream. I paid two dollars.",
              Heart(6) + "Anyone want to try a call at 300 baud?" + Heart(0) +
                  " Bring a book."})},
      {2112,
       {kLostFound, 7},
       17,
       "Re: Found: a boxed 300 baud acoustic coupler",
       "Pip Marlowe #7 @404",
       Lines({"Gus, you lucky dog. I'll call in on Sunday.",
              "I timed it: our main menu takes 41 seconds to draw at 300 baud.",
              "I'll bring two books."})},
      {3301,
       {kSparkgap, 1},
       16,
       "Field day results",
       "Lena Hovland #1 @3301",
       Lines({"Field day went well: 212 contacts on 40 metres, 97 on 20.",
              "The generator held up, the coffee did not.",
              Ansi("1;32") + "73 to all who came by the tent!" + Ansi("0")})},
      {4400,
       {kNightOwl, 14},
       15,
       "Sourdough starter giveaway",
       "Tilly Okonkwo #14 @17",
       Lines({"My starter 'Baud Rate' is thriving and needs to be split again.",
              "Free jars at the Night Owl's Roost meet next Tuesday.",
              "It is 11 years old and has outlived three hard disks."})},
  };
  // Posts go to the system, user 0, and not to a person; the reader finds them through the sub
  // number.
  for (const PostText& post : posts) {
    const uint32_t t = clock.HoursAgo(post.hours);
    p.Add(MakeItem(3, post.sub, post.from, kHostBbs, t,
                   MailText(post.title, post.sender, t, post.body)));
  }
  {
    // A sub known by name has no number to put in the minor type, so that stays 0 and "GENCHAT"
    // stands at the front of the text. "All" is the addressee within the sub.
    const uint32_t t = clock.HoursAgo(14);
    p.Add(MakeItem(
        26, 0, {kCopperKettle, 3}, kHostBbs, t,
        PostByNameText("GENCHAT", "All", "What was your first modem?",
                       "Marcus Velloway #3 @12", t,
                       Lines({"Mine was a 1200 baud brick that got warm enough "
                              "to keep tea hot.",
                              "Reply with yours - bonus points for the model "
                              "number."}))));
  }
  {
    // Addressed to one person inside the sub, while the item itself still goes to the system as a
    // whole.
    const uint32_t t = clock.HoursAgo(13);
    p.Add(MakeItem(
        26, 0, {kDeepThought, 2}, kHostBbs, t,
        PostByNameText("FICTION", "Ada Renn", "Chapter 3: The Lantern",
                       "Imogen Clay #2 @42", t,
                       Lines({"The lantern on the hill had burned for forty "
                              "years without oil,",
                              "and nobody in the hollow thought that strange "
                              "until the night it went out.",
                              "",
                              "(More next week. Ada, I borrowed your BBS's "
                              "name - hope you don't mind!)"}))));
  }
  {
    // Carries the sub number as the minor type just like a type 3 post; main type 5 alone makes it
    // a post waiting for the moderator.
    const uint32_t t = clock.HoursAgo(12);
    p.Add(MakeItem(5, 2112, {kRustyModem, 4}, kHostBbs, t,
                   MailText("Pre-post: swap meet list", "Old Gus #4 @5", t,
                            Lines({"Held for the moderator: the swap meet list "
                                   "for next month."}))));
  }
  // Answers to the sub requests that went out in S2.NET.
  p.Add(MakeItem(18, 0, {kCopperKettle, 0}, kHostBbs, clock.HoursAgo(11),
                 Nul("GENCHAT") + std::string(1, '\0')));
  // The request went to this node as type 17 in OutboundPacket, 30 hours ago, and is answered as
  // type 19 at 11 hours; the GENCHAT request pairs 16 with 18 in the same way. The body is the
  // sub's name, its closing zero and one result byte. That byte is built as a string of length
  // one, because a "\0" literal would add nothing.
  p.Add(MakeItem(19, 0, {kDeepThought, 0}, kHostBbs, clock.HoursAgo(11),
                 Nul("FICTION") + std::string(1, '\0')));
  // The minor type already names sub 2112, so no name precedes the result byte and the body is a
  // single byte. Its value is 4 here, where the other answers have 0, so that more than one result
  // can be seen.
  p.Add(MakeItem(18, 2112, {kRustyModem, 0}, kHostBbs, clock.HoursAgo(10),
                 std::string(1, '\x04')));
  {
    // Shows that text may follow the result byte. The sub is written as the name "3301" with minor
    // type 0, although it looks like a number, so a reader must go by the minor type and not by
    // the digits.
    const uint32_t t = clock.HoursAgo(10);
    p.Add(MakeItem(
        18, 0, {kSparkgap, 1}, kHostBbs, t,
        Nul("3301") + std::string(1, '\0') +
            MailText("Welcome to Ham Radio", "Lena Hovland #1 @3301", t,
                     Lines({"Your system is now subscribed to the Ham Radio "
                            "sub (3301).",
                            "Please keep posts on topic and sign with your "
                            "call if you have one."}))));
  }
  // Requests for the sub this system hosts.
  p.Add(MakeItem(16, 0, {kLostFound, 0}, kHostBbs, clock.HoursAgo(9),
                 SubName("LANTERN")));
  // Asks about the same sub as the item before it but with the other request type, 17 in place of
  // 16, so both kinds arrive as well as leave.
  p.Add(MakeItem(17, 0, {kLuckySeven, 0}, kHostBbs, clock.HoursAgo(9),
                 SubName("LANTERN")));
  // Linker traffic.
  {
    // One record serves three items in turn. Encode is called as each item is added, so later
    // changes do not reach the items before. Fields that are not set again keep their last value.
    fixture::LinkerRecord record;
    record.first = "BRIQnet";
    record.file_name = "LINKSKED.TXT";
    record.description =
        "Link schedule: nightly 02:00-04:00 via @2, "
        "fallback @23";
    // The encoded record comes first and the readable text follows it.
    p.Add(MakeItem(10, 0, {kHub, 0}, kHostBbs, clock.HoursAgo(8),
                   RecordAndText(record.Encode(),
                                 Lines({"Schedule change takes effect at the "
                                        "next poll."}))));
    // The name now follows the sender: this item comes from kFarShore, while the two that say
    // BRIQnet come from the hub.
    record.first = "Far Shore";
    record.file_name = "S1.NET";
    record.description =
        "Packet transfer for Lantern Hollow, split for "
        "a slow line";
    // Set only for this item, to show a transfer that arrives in pieces: the second of three.
    record.part = 2;
    record.parts = 3;
    p.Add(MakeItem(10, 512, {kFarShore, 0}, kHostBbs, clock.HoursAgo(8),
                   RecordAndText(record.Encode(), "")));
    record.first = "BRIQnet";
    record.file_name = "REGISTER.DAT";
    record.description = "Registration pong: link registration accepted";
    // Has to be put back, or this item would still claim to be part 2 of 3.
    record.part = 1;
    record.parts = 1;
    p.Add(MakeItem(10, 514, {kHub, 0}, kHostBbs, clock.HoursAgo(7),
                   RecordAndText(record.Encode(), Lines({"Link OK."}))));
  }
  // Text only: unlike the three items above it has no record in front, so a linker item cannot be
  // assumed to start with one.
  p.Add(MakeItem(10, 513, {kCedarRidge, 0}, kHostBbs, clock.HoursAgo(7),
                 Lines({"Registration ping from Cedar Ridge Exchange."})));
  // Another linker item without a record, under a small minor type far from the 512 to 514 used
  // above.
  p.Add(MakeItem(10, 7, {kCedarRidge, 0}, kHostBbs, clock.HoursAgo(7),
                 Lines({"Linker test item - please ignore."})));
  // Short messages.
  {
    // The receipt quotes the title of the mail that OutboundPacket sends to this user at 7 hours,
    // so at 6 hours it must stay the younger of the two. The line end is written by hand because
    // the text does not go through Lines.
    const uint32_t t = clock.HoursAgo(6);
    p.Add(MakeItem(15, 0, {kCopperKettle, 3}, to_ada, t,
                   "Marcus Velloway #3 @12 read your mail \"Re: Saturday "
                   "sysop summit\" on " +
                       ShortDate(t) + "\r\n"));
  }
  // From here on the main and minor types repeat those of the receipt, 15 and 0, and the method
  // passed as the last argument tells the messages apart. The receipt leaves it at its default.
  p.Add(MakeItem(15, 0, {kHub, 0}, kHostBbs, clock.HoursAgo(6),
                 Lines({"NetSend table refreshed by the coordinator."}), 2));
  p.Add(MakeItem(15, 0, {kHub, 0}, kHostBbs, clock.HoursAgo(6),
                 Lines({"TNC table update."}), 511));
  // Methods 511 and 512 sit side by side and do not fit in one byte, so a reader that kept only
  // the low byte would take them for 255 and 0.
  p.Add(MakeItem(15, 0, {kCedarRidge, 0}, kHostBbs, clock.HoursAgo(5),
                 Lines({"Linker SSM: connection restored."}), 512));
  p.Add(MakeItem(15, 0, {kTinCan, 0}, kHostBbs, clock.HoursAgo(5),
                 Lines({"NetPing from Tin Can Telegraph."}), 3));
  // The answer to a ping has its own method, 603, where the ping above has 3.
  p.Add(MakeItem(15, 0, {kTinCan, 0}, kHostBbs, clock.HoursAgo(5),
                 Lines({"FDL NetPing reply: 4 hops, 31 seconds."}), 603));
  // Here the minor type tells the kind and the method keeps its default, the reverse of the items
  // above.
  p.Add(MakeItem(15, 99, {kNorthernRelay, 0}, kHostBbs, clock.HoursAgo(5),
                 Lines({"LinkUp: Northern Relay is online again."})));
  // This item and the next cover both ways of being unknown: first a minor type of 42, then minor
  // type 0 with a method of 7.
  p.Add(MakeItem(15, 42, {kPrairieFire, 0}, kHostBbs, clock.HoursAgo(4),
                 Lines({"A short message of an unknown kind."})));
  p.Add(MakeItem(15, 0, {kPrairieFire, 0}, kHostBbs, clock.HoursAgo(4),
                 Lines({"A short message with an unknown method."}), 7));
  // Sub-board information and the rest of the type table.
  p.Add(MakeItem(20, 0, {kHub, 0}, kHostBbs, clock.HoursAgo(4),
                 Lines({"Subs info ping."})));
  p.Add(MakeItem(20, 1, {kHub, 0}, kHostBbs, clock.HoursAgo(4),
                 Lines({"Subs info pong: 37 subs listed."})));
  // Minor types 0 and 1 are the ping and the pong; 9 is neither, so it tests how an unknown kind
  // is shown under a known main type.
  p.Add(MakeItem(20, 9, {kHub, 0}, kHostBbs, clock.HoursAgo(4),
                 Lines({"Subs info of an unknown kind."})));
  p.Add(MakeItem(28, 0, {kByteBazaar, 0}, kHostBbs, clock.HoursAgo(3),
                 Lines({"NEBULA BARONS turn 118: your fleet reached "
                        "Procyon IV."})));
  // Does for the main type what the items above do for minor type and method: the type itself is
  // one without a meaning.
  p.Add(MakeItem(13, 0, {kPowersOfTwo, 0}, kHostBbs, clock.HoursAgo(3),
                 Lines({"An item of a main type no one uses."})));
  // Made by the fixture and not by MakeItem, so no type or sender is chosen here.
  p.Add(fixture::BlankedItem(kHost, 64, clock.HoursAgo(3)));
  // The lines are laid out in columns: the host's node number ends in column 16 and the
  // description begins in column 24. Nodes 12 and 42 are the ones that answer the GENCHAT and
  // FICTION requests above.
  p.Add(MakeItem(9, 0, {kHub, 0}, kHostBbs, clock.HoursAgo(3),
                 Lines({"GENCHAT       12 GRA   General chat for everybody",
                        "FICTION       42 G     Serial fiction and writing "
                        "circles"})));
  // A different minor type with the same layout: "3301" padded with eight spaces brings the
  // four-digit node number to end in column 16 as well.
  p.Add(MakeItem(9, 3, {kHub, 0}, kHostBbs, clock.HoursAgo(3),
                 Lines({"3301        3301 GT    Ham radio"})));
  p.Add(MakeItem(4, 0, {kByteBazaar, 0}, kHostBbs, clock.HoursAgo(2),
                 Lines({"File transfer: BAZAAR.LST (the new catalogue)."})));
  p.Add(MakeItem(6, 0, {kBinarySunset, 0}, kHostBbs, clock.HoursAgo(2),
                 Lines({"Old-style external item for a door game."})));
  // Shares main type 27 with the next item; 2121 against 500 in the minor type is what separates
  // the two.
  p.Add(MakeItem(27, 2121, {kBinarySunset, 0}, kHostBbs, clock.HoursAgo(2),
                 Lines({"Vostpost bundle 44 of the week."})));
  p.Add(MakeItem(27, 500, {kHub, 0}, kHostBbs, clock.HoursAgo(1),
                 Lines({"AutoSend registration ping."})));
  // The closing 1 is the method, given here for an item that is not a short message.
  p.Add(MakeItem(1, 0, {kHub, 0}, kHostBbs, clock.HoursAgo(1),
                 Lines({"To all sysops: the hub will be down for a disk swap "
                        "on Sunday morning."}),
                 1));
  return p;
}

// Outbound to the hub: posts to many nodes and this system's own requests.
Packet OutboundPacket(DemoClock& clock, const std::vector<uint16_t>& nodes) {
  // The items are not in order of time: the posts and the mail come first, and the older sub
  // requests follow them.
  Packet p;
  {
    const uint32_t t = clock.HoursAgo(9);
    // A single item carries the whole list of destinations, picked from the node numbers passed
    // in, in place of one copy for each node.
    p.Add(MakeListItem(
        3, 1010, kAda, EveryNth(nodes, 180, 2, kHost), t,
        MailText(
            "Lantern Hollow is moving to a new phone line", "Ada Renn #1 @1", t,
            Lines({"Friends, from next month Lantern Hollow answers on "
                   "206-624-0142.",
                   "The old number will forward calls for a while.",
                   Heart(3) + "Thanks for ten good years on the old line!" +
                       Heart(0)}))));
  }
  {
    const uint32_t t = clock.HoursAgo(8);
    // Answers the inbound post of 18 hours ago in sub 2112. Title and sub must match it for the
    // thread to hold together.
    p.Add(MakeListItem(
        3, 2112, kAda, EveryNth(nodes, 350, 1, kHost), t,
        MailText("Re: Found: a boxed 300 baud acoustic coupler",
                 "Ada Renn #1 @1", t,
                 Lines({"Gus, put it on the shelf next to the Hayes. The "
                        "museum grows!"}))));
  }
  {
    // The middle of an exchange: the invitation is stamped 30 hours ago, this answer 7, and the
    // inbound receipt that quotes its title 6.
    const uint32_t t = clock.HoursAgo(7);
    p.Add(MakeItem(2, 0, kAda, {kCopperKettle, 3}, t,
                   MailText("Re: Saturday sysop summit", "Ada Renn #1 @1", t,
                            Lines({"Count me in. I'll bring the cable and a "
                                   "rhubarb pie.",
                                   "-- Ada"}))));
  }
  // The requests must be older than their answers in InboundPacket: 30 hours against 11 for the
  // named subs, and 29 against 10 for sub 2112.
  p.Add(MakeItem(16, 0, kHostBbs, {kCopperKettle, 0}, clock.HoursAgo(30),
                 SubName("GENCHAT")));
  p.Add(MakeItem(17, 0, kHostBbs, {kDeepThought, 0}, clock.HoursAgo(30),
                 SubName("FICTION")));
  // The sub has a number, so the minor type identifies it and the name field is not needed for
  // that.
  p.Add(MakeItem(16, 2112, kHostBbs, {kRustyModem, 0}, clock.HoursAgo(29),
                 SubName("")));
  {
    // Goes to the node that hosts GENCHAT, not to a list of nodes. It answers the inbound question
    // of 14 hours ago and names its writer as the addressee within the sub.
    const uint32_t t = clock.HoursAgo(6);
    p.Add(MakeItem(
        26, 0, kAda, {kCopperKettle, 0}, t,
        PostByNameText("GENCHAT", "Marcus Velloway",
                       "Re: What was your first modem?", "Ada Renn #1 @1", t,
                       Lines({"A Hayes Smartmodem 1200. It is still on the "
                              "shelf above the BBS machine,",
                              "and its lights still blink when I look at it "
                              "the right way."}))));
  }
  return p;
}

// Mail between users of this system.
Packet LocalPacket(DemoClock& clock) {
  // Every item here has kHost as both its sending and its receiving node; only the user numbers
  // differ.
  Packet p;
  // Keeps each user number next to the sender line that repeats it, so that an item and its text
  // can take both from one entry.
  const std::pair<Who, const char*> people[] = {
      {{kHost, 5}, "Jun Harada #5 @1"},
      {{kHost, 8}, "Priya Castellane #8 @1"},
      {{kHost, 12}, "Wren #12 @1"},
  };
  {
    const uint32_t t = clock.HoursAgo(5);
    p.Add(MakeItem(2, 0, people[0].first, kAda, t,
                   MailText("The Amiga lives", people[0].second, t,
                            Lines({"Ada, it booted! Kickstart 1.3 and all.",
                                   "Can I put a door game on your board for "
                                   "the meetup?"}))));
  }
  {
    const uint32_t t = clock.HoursAgo(4);
    p.Add(MakeItem(2, 0, people[1].first, kAda, t,
                   MailText("Upload ratio", people[1].second, t,
                            Lines({"Hi! I uploaded six fonts yesterday but my "
                                   "ratio did not change.",
                                   "Could you have a look when you have a "
                                   "minute? Thanks - Priya"}))));
  }
  {
    // Runs the other way, from Ada to a user, so the packet shows local mail sent by the sysop as
    // well as received.
    const uint32_t t = clock.HoursAgo(3);
    p.Add(MakeItem(2, 0, kAda, people[2].first, t,
                   MailText("Welcome aboard", "Ada Renn #1 @1", t,
                            Lines({"Welcome to Lantern Hollow, Wren!",
                                   "Type " + Heart(1) + "N" + Heart(0) +
                                       " at the main menu for the networked "
                                       "subs."}))));
  }
  p.Add(
      MakeItem(15, 0, people[1].first, kAda, clock.HoursAgo(2),
               "Priya Castellane #8 @1 read your mail \"Welcome aboard\"\r\n"));
  return p;
}

// Items for nodes that the node list does not know.
Packet DeadPacket(DemoClock& clock, const std::vector<uint16_t>& nodes) {
  Packet p;
  {
    // 1250 hours are 52 days and 2 hours, which agrees with the "weeks" in the text and gives an
    // age of four digits. The addressee is the node whose departure the inbound purge notice
    // reports.
    const uint32_t t = clock.HoursAgo(1250);  // older than 999 hours
    p.Add(MakeItem(2, 0, kAda, {kGone1, 1}, t,
                   MailText("Are you still there?", "Ada Renn #1 @1", t,
                            Lines({"Haven't heard from your board in weeks. "
                                   "All well?"}))));
  }
  {
    const uint32_t t = clock.HoursAgo(200);
    // Sent by another user of this system and not by the sysop, so the senders in the dead mail
    // differ too.
    p.Add(MakeItem(2, 0, {kHost, 5}, {kGone2, 2}, t,
                   MailText("Door game registration", "Jun Harada #5 @1", t,
                            Lines({"Here is my registration code for the "
                                   "door."}))));
  }
  {
    const uint32_t t = clock.HoursAgo(90);
    // EveryNth returns a list of its own, so the three additions leave the caller's nodes
    // untouched. With known nodes first and unknown ones at the end, a single item shows both
    // kinds of destination.
    std::vector<uint16_t> list = EveryNth(nodes, 12, 30, kHost);
    list.push_back(kGone1);
    list.push_back(kGone2);
    list.push_back(kGone3);
    p.Add(MakeListItem(3, 4400, kAda, list, t,
                       MailText("Pie recipe, as promised", "Ada Renn #1 @1", t,
                                Lines({"Rhubarb, sugar, a lattice top, and "
                                       "no shortcuts."}))));
  }
  // A dead item from the system itself to user 0, so neither end of it is a person.
  p.Add(MakeItem(15, 0, kHostBbs, {kGone3, 0}, clock.HoursAgo(60),
                 Lines({"Ada Renn #1 @1 read your mail."})));
  return p;
}

}  // namespace

// Each packet is made in a statement of its own, which fixes the order in which they use the
// shared clock. Only the outbound and the dead packet need the node numbers, because they hold the
// items with destination lists.
std::vector<DemoPacket> BriqnetPackets(DemoClock& clock,
                                       const std::vector<uint16_t>& nodes) {
  std::vector<DemoPacket> out;
  out.push_back({"P1.NET", InboundPacket(clock).bytes()});
  out.push_back({"S2.NET", OutboundPacket(clock, nodes).bytes()});
  out.push_back({"LOCAL.NET", LocalPacket(clock).bytes()});
  out.push_back({"DEAD.NET", DeadPacket(clock, nodes).bytes()});
  return out;
}

}  // namespace vx2::demo
