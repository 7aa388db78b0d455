#pragma once
// `household check-content`: loads every scene and template of a content folder and prints each
// fault as "file: place: message".

#include <iosfwd>
#include <string>

// 0 when the folder is clean, 1 when it has faults, 2 when there is no such folder.
int CheckContent(const std::string& folder, std::ostream& out);
