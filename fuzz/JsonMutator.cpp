// The fuzzer's mutations, made on the document rather than its bytes: a random value of a
// scene that parses is swapped for an extreme number, another value of the same document, a
// flipped flag or null; an array loses, doubles or gains an element; an object loses a key or
// gains one copied from elsewhere in the document. So a navigation agent's floor becomes a box
// of size 0 or 9e15, a button's event list comes to name the button itself, a template entry
// lands inside its own overrides: input that reaches past the parser. One mutation in four (and
// every input that does not parse) is left to libFuzzer's own byte mutations, so the parser
// itself stays under fire.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using nlohmann::json;

void Collect(json& node, std::vector<json*>& all) {
    all.push_back(&node);
    if (node.is_array() || node.is_object())
        for (json& child : node) Collect(child, all);
}

const double kNumbers[] = {0,     -0.0,        1,   -1,          0.001,      1e-9,  0.5,
                           60,    1.5,         1e5, 1e9,         9e15,       1e308, -1e308,
                           65536, 2147483647., 3e9, -2147483648, 4294967296.};

class Mutation {
public:
    explicit Mutation(unsigned seed) : rng_(seed) {}

    size_t Pick(size_t n) { return n == 0 ? 0 : size_t(rng_() % n); }

    void Apply(json& doc) {
        std::vector<json*> all;
        Collect(doc, all);
        json& node = *all[Pick(all.size())];
        const json& other = *all[Pick(all.size())];
        switch (Pick(8)) {
            case 0:
                node = kNumbers[Pick(std::size(kNumbers))];
                return;
            case 1:
                node = json(other);  // a copy: `other` may lie inside `node`
                return;
            case 2:
                if (node.is_boolean())
                    node = !node.get<bool>();
                else if (node.is_number())
                    node = node.get<double>() * double(int(Pick(2001)) - 1000);
                else
                    node = nullptr;
                return;
            default:
                break;
        }
        if (node.is_array()) {
            const size_t at = Pick(node.size() + 1);
            if (!node.empty() && Pick(3) == 0)
                node.erase(Pick(node.size()));
            else
                node.insert(node.begin() + long(at),
                            node.empty() || Pick(2) ? json(other) : json(node[Pick(node.size())]));
            return;
        }
        if (node.is_object()) {
            if (!node.empty() && Pick(3) == 0) {
                auto it = node.begin();
                std::advance(it, long(Pick(node.size())));
                node.erase(it);
                return;
            }
            // A key that some object of the document has, with a value from anywhere in it.
            std::vector<std::string> keys;
            for (json* n : all)
                if (n->is_object())
                    for (auto it = n->begin(); it != n->end(); ++it) keys.push_back(it.key());
            if (!keys.empty()) node[keys[Pick(keys.size())]] = json(other);
            return;
        }
        if (node.is_string() && !other.is_string()) {
            // A string from elsewhere in the document: a path, a type or a method name.
            std::vector<std::string> strings;
            for (json* n : all)
                if (n->is_string()) strings.push_back(n->get<std::string>());
            node = strings[Pick(strings.size())];
            return;
        }
        node = json(other);
    }

private:
    std::mt19937 rng_;
};

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    Mutation mutation(seed);
    if (mutation.Pick(4) == 0) return LLVMFuzzerMutate(data, size, maxSize);
    // Past this depth the walks below would run out of stack: such input is the parser's.
    constexpr int kDeepest = 200;
    bool deep = false;
    json doc = json::parse(
        data, data + size,
        [&](int depth, json::parse_event_t, json&) {
            deep = deep || depth > kDeepest;
            return !deep;
        },
        false);
    if (deep || doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
    for (size_t n = 1 + mutation.Pick(3); n > 0; --n) mutation.Apply(doc);
    const std::string text = doc.dump();
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
