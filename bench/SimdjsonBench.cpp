// simdjson's parsers over the texts the loader reads, beside the loader's own reader and the
// plain lexer (SceneLoad_StoryReadValues, SceneLoad_ReadValues, SceneLoad_*PlainLexer): the DOM
// parse alone, with one parser reused and the text padded once, as a content library would
// keep them; the DOM parse made into a document of our values, which is what the loader would
// have to walk if simdjson read content in place of our reader (strings stay views of the
// simdjson document, which the values keep); and the on-demand parse walked to its last value,
// as it reads nothing it is not asked for. Built only where simdjson was found.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "SceneText.h"
#include "engine/content/JsonReader.h"
#include "platform/Value.h"

namespace {

Value ToValue(simdjson::dom::element e, ValueStore& store) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
        case Type::ARRAY: {
            simdjson::dom::array items = e.get_array().value_unsafe();
            const size_t n = items.size();
            Value* list = n ? static_cast<Value*>(store.Allocate(n * sizeof(Value))) : nullptr;
            size_t i = 0;
            for (simdjson::dom::element item : items) new (list + i++) Value(ToValue(item, store));
            return Value::ViewArray({list, n});
        }
        case Type::OBJECT: {
            simdjson::dom::object members = e.get_object().value_unsafe();
            const size_t n = members.size();
            auto* list = n ? static_cast<Value::Member*>(store.Allocate(n * sizeof(Value::Member)))
                           : nullptr;
            size_t i = 0;
            for (simdjson::dom::key_value_pair m : members)
                new (list + i++) Value::Member(m.key, ToValue(m.value, store));
            return Value::ViewObject({list, n});
        }
        case Type::INT64:
            return Value(e.get_int64().value_unsafe());
        case Type::UINT64:  // past int64, as our reader: a double
            return Value(double(e.get_uint64().value_unsafe()));
        case Type::DOUBLE:
            return Value(e.get_double().value_unsafe());
        case Type::STRING:
            return Value::ViewString(e.get_string().value_unsafe());
        case Type::BOOL:
            return Value(e.get_bool().value_unsafe());
        case Type::NULL_VALUE:
            break;
    }
    return Value();
}

// Every value under `v`, read; the count of them, or the first error.
simdjson::error_code Walk(simdjson::ondemand::value v, long& values) {
    using Type = simdjson::ondemand::json_type;
    ++values;
    Type type;
    if (auto error = v.type().get(type)) return error;
    switch (type) {
        case Type::array:
            for (auto item : v.get_array()) {
                simdjson::ondemand::value inner;
                if (auto error = item.get(inner)) return error;
                if (auto error = Walk(inner, values)) return error;
            }
            return simdjson::SUCCESS;
        case Type::object:
            for (auto member : v.get_object()) {
                std::string_view key;
                if (auto error = member.unescaped_key().get(key)) return error;
                simdjson::ondemand::value inner;
                if (auto error = member.value().get(inner)) return error;
                if (auto error = Walk(inner, values)) return error;
            }
            return simdjson::SUCCESS;
        case Type::number:
            return v.get_number().error();
        case Type::string:
            return v.get_string().error();
        case Type::boolean:
            return v.get_bool().error();
        case Type::null:
            return v.is_null().error();
    }
    return simdjson::SUCCESS;
}

void DomParse(benchmark::State& state, const std::string& text) {
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) {
            state.SkipWithError("simdjson did not parse the text");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}

// simdjson's document and our values over it, as a content library would keep them.
struct SimdjsonDocument {
    simdjson::dom::document doc;
    ValueStore store;
    Value root;
};

std::unique_ptr<SimdjsonDocument> ReadThroughSimdjson(simdjson::dom::parser& parser,
                                                      const simdjson::padded_string& text) {
    auto out = std::make_unique<SimdjsonDocument>();
    out->store.SizeFirstBlock(text.size());  // as our reader sizes its first block
    simdjson::dom::element root;
    if (parser.parse_into_document(out->doc, text).get(root)) return nullptr;
    out->root = ToValue(root, out->store);
    return out;
}

void DomToValues(benchmark::State& state, const std::string& text) {
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        std::unique_ptr<SimdjsonDocument> doc = ReadThroughSimdjson(parser, padded);
        if (!doc) {
            state.SkipWithError("simdjson did not parse the text");
            break;
        }
        benchmark::DoNotOptimize(doc->root);
    }
    const size_t before = HeapInUse();
    std::unique_ptr<SimdjsonDocument> kept = ReadThroughSimdjson(parser, padded);
    state.counters["kept_kb"] = double(HeapInUse() - before) / 1024;
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}

void OnDemandWalk(benchmark::State& state, const std::string& text) {
    const simdjson::padded_string padded(text);
    simdjson::ondemand::parser parser;
    for (auto _ : state) {
        long values = 0;
        simdjson::ondemand::document doc;
        simdjson::ondemand::value root;
        if (parser.iterate(padded).get(doc) || doc.get_value().get(root) || Walk(root, values)) {
            state.SkipWithError("simdjson did not walk the text");
            break;
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(long(state.iterations()) * long(text.size()));
}

void BM_SceneLoad_StorySimdjsonDom(benchmark::State& state) {
    DomParse(state, StorySceneText());
}
BENCHMARK(BM_SceneLoad_StorySimdjsonDom)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad_StorySimdjsonValues(benchmark::State& state) {
    DomToValues(state, StorySceneText());
}
BENCHMARK(BM_SceneLoad_StorySimdjsonValues)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad_StorySimdjsonOnDemand(benchmark::State& state) {
    OnDemandWalk(state, StorySceneText());
}
BENCHMARK(BM_SceneLoad_StorySimdjsonOnDemand)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad_SimdjsonDom(benchmark::State& state) {
    DomParse(state, SceneText(int(state.range(0))));
}
BENCHMARK(BM_SceneLoad_SimdjsonDom)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

void BM_SceneLoad_SimdjsonValues(benchmark::State& state) {
    DomToValues(state, SceneText(int(state.range(0))));
}
BENCHMARK(BM_SceneLoad_SimdjsonValues)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

void BM_SceneLoad_SimdjsonOnDemand(benchmark::State& state) {
    OnDemandWalk(state, SceneText(int(state.range(0))));
}
BENCHMARK(BM_SceneLoad_SimdjsonOnDemand)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000);

}  // namespace
