#pragma once
// The JSON texts the scene benches read, and the plain lexer they are held against.
//
// The made scene: 100 (or 1,000) groups of 99 items under them; every object has a Transform and
// a BenchBehaviour (an int, a float, a string and a reference to another object), and every other
// item also a BenchFollower (a component reference to another object's BenchBehaviour and a
// vector). References point across groups, in a fixed pseudo-random pattern.

#include <cstddef>
#include <string>

namespace benchmark {
class State;
}

// The objects, and the BenchFollowers among them, of the scene of `groupCount` groups.
int SceneObjects(int groupCount);
int SceneFollowers(int groupCount);
// The scene text for `groupCount` groups, made once per size.
const std::string& SceneText(int groupCount);
// Objects and bytes of the scene text per second, for the benches over `SceneText(groupCount)`.
void CountObjectsAndBytes(benchmark::State& state, int groupCount, const std::string& text);

// The shipped story scene as a name for the content library, and its file's text, read once.
extern const char* const kStoryScene;
const std::string& StorySceneText();

// The tokens of JSON text and nothing else: no nesting, no number values, no escapes decoded.
// Returns the count of tokens, or -1 at a character no token starts with.
long LexTokens(const std::string& text);

// The bytes malloc has handed out and not had back, mapped blocks included: before and after
// making a document that is kept, what the document holds.
size_t HeapInUse();
