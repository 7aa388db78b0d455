#pragma once
// The content fuzz target's one step, for libFuzzer and for the replay of kept inputs.

#include <string>
#include <string_view>

// Builds `text` as a scene over the shipped content, runs it a few frames, clicks its buttons and
// presses its pointer targets once each; says what came of it (the first content fault, or what
// ran and what the log says).
std::string RunSceneInput(std::string_view text);
