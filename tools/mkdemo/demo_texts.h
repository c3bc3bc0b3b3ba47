// The texts of the demo collection (UTF-8 here; written as Shift-JIS).
#pragma once

// The tabs are real tab bytes that exercise the stops the row names: "Columns:" fills columns 1 to
// 8, so the tab after it moves from column 9 to 17. The numbered lines add length to scroll
// through.
inline constexpr const char* SeasideDocument =
    "海辺 / Seaside\n"
    "\n"
    "\tこの絵には説明書が付いています。\n"
    "\tThis picture comes with a document.\n"
    "\n"
    "Columns:\ttabs\tline\tup\tat\tcolumns\t9, 17, 25...\n"
    "\n"
    "The sea is drawn with an ordered dither between five blues,\n"
    "the clouds are circles, and the sun sits in the corner.\n"
    "\n"
    "Scroll with the down key or the left button;\n"
    "space, return, Escape or both buttons close it.\n"
    "\n"
    "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n"
    "-- end --\n";

// Here <TAB> is spelled out as five characters, so the reader sees where a tab belongs instead of
// a gap.
inline constexpr const char* ReadmeDocument =
    "説明書 / Read me\n"
    "\n"
    "この項目には絵がありません。説明書だけです。\n"
    "This item has no picture, only this document; its cell\n"
    "shows the document placeholder picture doc.pi.\n"
    "\n"
    "A list file names the pictures of a collection:\n"
    "\n"
    "  ;comment\n"
    "  .ext<TAB>command      a handler for name.ext files\n"
    "  opening<TAB>title     pictures shown at start-up\n"
    "  #\n"
    "  name<TAB>title        the menu items\n";

// Quotes the handler line and the command it leads to, so it must change together with the list
// file's .txt entry.
inline constexpr const char* NotesText =
    "notes.txt: this file was handed to its handler.\n"
    "The list file says: .txt<TAB><TAB>cat\n"
    "so PXAVU ran: COMSPEC /C cat notes.txt\n";
