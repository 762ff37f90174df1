#pragma once
// The listed values of an enumerated item as the value lists of both table
// views offer them: the value (raw, unscaled) and its text, entry text
// "value  text", item data the position. A value is found by exact match of
// the value, never by prefix, and what is written is the entry's value.
#include <string>
#include <vector>

class CData;

struct ListedEntry {
    std::string value;
    std::string text;
};

// Numeric and text parameters and variables; other kinds give none.
std::vector<ListedEntry> ListedEntriesOf(const CData& item);
std::string EntryText(const ListedEntry& entry);
// The entry whose value equals the text (blanks around either ignored);
// -1 when none does.
int FindListedEntry(const std::vector<ListedEntry>& entries, const std::string& valueText);
