#pragma once
// Turning a LoadData argument into the text of a form field.
#include <any>
#include <string>

/// Text of a string, number or bool argument; empty (and a log line) for any other type.
std::string ArgText(const std::any& arg);
