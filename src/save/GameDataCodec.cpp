#include "save/GameDataCodec.h"

#include <memory>

#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

namespace game {

using engine::NrbfBinaryType;
using engine::NrbfClassInfo;
using engine::NrbfGraph;
using engine::NrbfObject;
using engine::NrbfPrimitive;
using engine::NrbfType;
using engine::NrbfValue;

namespace {

constexpr const char* kGameData = "Saves.GameData";
constexpr const char* kSkin = "Structs.Skin";
constexpr const char* kSelectedSkin = "Structs.SelectedSkin";
constexpr const char* kPartInfo = "Structs.PartInfo";

// ---------------------------------------------------------------- writing

struct Classes {
    std::shared_ptr<NrbfClassInfo> game, skin, selected, part;
};

Classes MakeClasses(const std::string& library) {
    auto prim = [](NrbfPrimitive p) { return NrbfType::Primitive(p); };
    const auto i32 = prim(NrbfPrimitive::Int32), b = prim(NrbfPrimitive::Boolean);
    Classes c;
    c.game = std::make_shared<NrbfClassInfo>();
    c.game->name = kGameData;
    c.game->library = library;
    c.game->memberNames = {"level",      "selectedLevel", "money",     "skins",          "weapons",
                           "selectedSkin", "selectedWeapon", "randomSelectedPart", "bonusSkin", "interShows",
                           "interPart",  "startCount",    "freeBonusTaken", "interProtection", "isVibrationsOn"};
    c.game->memberTypes = {i32,
                           i32,
                           i32,
                           NrbfType::Class(std::string(kSkin) + "[]", library),
                           NrbfType::PrimitiveArray(NrbfPrimitive::Boolean),
                           NrbfType::Class(kSelectedSkin, library),
                           i32,
                           NrbfType::Class(kPartInfo, library),
                           i32,
                           i32,
                           NrbfType::Class(kPartInfo, library),
                           i32,
                           b,
                           b,
                           b};
    c.skin = std::make_shared<NrbfClassInfo>();
    c.skin->name = kSkin;
    c.skin->library = library;
    c.skin->memberNames = {"parts"};
    c.skin->memberTypes = {NrbfType::PrimitiveArray(NrbfPrimitive::Boolean)};
    c.selected = std::make_shared<NrbfClassInfo>();
    c.selected->name = kSelectedSkin;
    c.selected->library = library;
    c.selected->memberNames = {"selectedParts"};
    c.selected->memberTypes = {NrbfType::PrimitiveArray(NrbfPrimitive::Int32)};
    c.part = std::make_shared<NrbfClassInfo>();
    c.part->name = kPartInfo;
    c.part->library = library;
    c.part->memberNames = {"skinIndex", "partIndex"};
    c.part->memberTypes = {i32, i32};
    return c;
}

NrbfValue BoolArray(NrbfGraph& g, const SaveArray<bool>& a) {
    if (a.isNull()) return NrbfValue::Null();
    std::vector<NrbfValue> e;
    for (bool v : a) e.push_back(NrbfValue::Bool(v));
    return NrbfValue::Of(&g.NewArray(NrbfType::Primitive(NrbfPrimitive::Boolean), std::move(e)));
}

NrbfValue IntArray(NrbfGraph& g, const SaveArray<int>& a) {
    if (a.isNull()) return NrbfValue::Null();
    std::vector<NrbfValue> e;
    for (int v : a) e.push_back(NrbfValue::Int32(v));
    return NrbfValue::Of(&g.NewArray(NrbfType::Primitive(NrbfPrimitive::Int32), std::move(e)));
}

NrbfValue Part(NrbfGraph& g, const Classes& c, const PartInfo& p) {
    NrbfObject& o = g.NewClass(c.part, true);
    o.members = {NrbfValue::Int32(p.skinIndex), NrbfValue::Int32(p.partIndex)};
    return NrbfValue::Of(&o);
}

// ---------------------------------------------------------------- reading

std::string Describe(const NrbfValue& v) {
    switch (v.kind) {
        case NrbfValue::Kind::Null: return "null";
        case NrbfValue::Kind::String: return "a string";
        case NrbfValue::Kind::Primitive: return std::string("a ") + engine::NrbfPrimitiveName(v.primitive);
        case NrbfValue::Kind::Object:
            if (v.object->isArray()) return "an array (id " + std::to_string(v.object->id) + ")";
            return "a " + v.object->className() + " (id " + std::to_string(v.object->id) + ")";
    }
    return "?";
}

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw SaveFormatError("save record, " + path + ": " + problem);
}

const NrbfObject& Record(const NrbfValue& v, const char* className, const std::string& path) {
    if (!v.isObject() || !v.object->isClass() || v.object->className() != className)
        Fail(path, std::string("expected a ") + className + ", found " + Describe(v));
    return *v.object;
}

const NrbfValue& Member(const NrbfObject& o, const char* name, const std::string& path) {
    const NrbfValue* v = o.Member(name);
    if (!v) Fail(path, "the " + o.className() + " (id " + std::to_string(o.id) + ") has no member '" + name + "'");
    return *v;
}

int Int(const NrbfObject& o, const char* name, const std::string& path) {
    const NrbfValue& v = Member(o, name, path);
    if (!v.is(NrbfPrimitive::Int32)) Fail(path + "." + name, "expected an Int32, found " + Describe(v));
    return static_cast<int>(v.i);
}

bool Bool(const NrbfObject& o, const char* name, const std::string& path) {
    const NrbfValue& v = Member(o, name, path);
    if (!v.is(NrbfPrimitive::Boolean)) Fail(path + "." + name, "expected a Boolean, found " + Describe(v));
    return v.i != 0;
}

// A one-dimensional, zero-based array (any record that can carry one), or nullptr for null.
const NrbfObject* Array(const NrbfValue& v, const std::string& path) {
    if (v.isNull()) return nullptr;
    if (!v.isObject() || !v.object->isArray()) Fail(path, "expected an array or null, found " + Describe(v));
    const NrbfObject& a = *v.object;
    bool zeroBased = a.lowerBounds.empty() || a.lowerBounds[0] == 0;
    if (a.lengths.size() != 1 || !zeroBased || a.shape == engine::NrbfArrayShape::Rectangular ||
        a.shape == engine::NrbfArrayShape::RectangularOffset)
        Fail(path, "expected a one-dimensional zero-based array (id " + std::to_string(a.id) + ")");
    return &a;
}

template <class T>
SaveArray<T> Primitives(const NrbfValue& v, NrbfPrimitive type, const std::string& path) {
    const NrbfObject* a = Array(v, path);
    if (!a) return {};
    std::vector<T> out;
    out.reserve(a->elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
        const NrbfValue& e = a->elements[i];
        if (!e.is(type))
            Fail(path + "[" + std::to_string(i) + "]",
                 std::string("expected a ") + engine::NrbfPrimitiveName(type) + ", found " + Describe(e));
        out.push_back(static_cast<T>(e.i));
    }
    return SaveArray<T>(std::move(out));
}

PartInfo ReadPart(const NrbfValue& v, const std::string& path) {
    const NrbfObject& o = Record(v, kPartInfo, path);
    return {Int(o, "skinIndex", path), Int(o, "partIndex", path)};
}

}  // namespace

std::string GameDataCodec::Write(const GameData& d, const std::string& library) {
    Classes c = MakeClasses(library);
    NrbfGraph g;
    NrbfObject& root = g.NewClass(c.game);

    NrbfValue skins = NrbfValue::Null();
    if (!d.skins.isNull()) {
        std::vector<NrbfValue> e;
        for (const Skin& s : d.skins) {
            NrbfObject& o = g.NewClass(c.skin, true);
            o.members = {BoolArray(g, s.parts)};
            e.push_back(NrbfValue::Of(&o));
        }
        skins = NrbfValue::Of(&g.NewArray(NrbfType::Class(kSkin, library), std::move(e)));
    }
    NrbfObject& selected = g.NewClass(c.selected, true);
    selected.members = {IntArray(g, d.selectedSkin.selectedParts)};

    root.members = {NrbfValue::Int32(d.level),
                    NrbfValue::Int32(d.selectedLevel),
                    NrbfValue::Int32(d.money),
                    skins,
                    BoolArray(g, d.weapons),
                    NrbfValue::Of(&selected),
                    NrbfValue::Int32(d.selectedWeapon),
                    Part(g, c, d.randomSelectedPart),
                    NrbfValue::Int32(d.bonusSkin),
                    NrbfValue::Int32(d.interShows),
                    Part(g, c, d.interPart),
                    NrbfValue::Int32(d.startCount),
                    NrbfValue::Bool(d.freeBonusTaken),
                    NrbfValue::Bool(d.interProtection),
                    NrbfValue::Bool(d.isVibrationsOn)};
    g.root = NrbfValue::Of(&root);
    return engine::NrbfWriter::Write(g);
}

GameData GameDataCodec::Read(std::string_view bytes, std::string* library) {
    NrbfGraph g;
    try {
        g = engine::NrbfReader::Read(bytes);
    } catch (const engine::NrbfError& e) {
        throw SaveFormatError(e.what());
    }
    const NrbfObject& root = Record(g.root, kGameData, "root");
    const std::string p = "GameData";
    GameData d;
    d.level = Int(root, "level", p);
    d.selectedLevel = Int(root, "selectedLevel", p);
    d.money = Int(root, "money", p);
    if (const NrbfObject* skins = Array(Member(root, "skins", p), p + ".skins")) {
        std::vector<Skin> list;
        for (std::size_t i = 0; i < skins->elements.size(); ++i) {
            std::string at = p + ".skins[" + std::to_string(i) + "]";
            const NrbfObject& s = Record(skins->elements[i], kSkin, at);
            list.push_back({Primitives<bool>(Member(s, "parts", at), NrbfPrimitive::Boolean, at + ".parts")});
        }
        d.skins = SaveArray<Skin>(std::move(list));
    }
    d.weapons = Primitives<bool>(Member(root, "weapons", p), NrbfPrimitive::Boolean, p + ".weapons");
    const NrbfObject& selected = Record(Member(root, "selectedSkin", p), kSelectedSkin, p + ".selectedSkin");
    d.selectedSkin.selectedParts = Primitives<int>(Member(selected, "selectedParts", p + ".selectedSkin"),
                                                   NrbfPrimitive::Int32, p + ".selectedSkin.selectedParts");
    d.selectedWeapon = Int(root, "selectedWeapon", p);
    d.randomSelectedPart = ReadPart(Member(root, "randomSelectedPart", p), p + ".randomSelectedPart");
    d.bonusSkin = Int(root, "bonusSkin", p);
    d.interShows = Int(root, "interShows", p);
    d.interPart = ReadPart(Member(root, "interPart", p), p + ".interPart");
    d.startCount = Int(root, "startCount", p);
    d.freeBonusTaken = Bool(root, "freeBonusTaken", p);
    d.interProtection = Bool(root, "interProtection", p);
    d.isVibrationsOn = Bool(root, "isVibrationsOn", p);
    if (library) *library = root.info->library;
    return d;
}

}  // namespace game
