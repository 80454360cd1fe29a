// The manual's tables of the names zentasys's sound definitions can use
// (docs/names/), as Markdown, from the module's own dictionaries
// (APIConfigCommon): exactly the names the module resolves and the ids it
// resolves them to.
#pragma once

#include <string>

// The table of one kind ("tokens", "aircraft-vars", "key-events"); false when
// the kind is not one of them.
bool NameTable(const std::string& kind, std::string* table);

// Writes every kind's table to FOLDER/<kind>.md; false (with the path on
// stderr) when a file cannot be written.
bool WriteNameTables(const std::string& folder);
