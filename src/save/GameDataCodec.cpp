#include "save/GameDataCodec.h"

#include <cstring>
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

namespace {

// ---------------------------------------------------------------- writing in place

// The record's stream written straight from GameData, in the order and with the ids the object graph
// writer gives it: the GameData class (id 1), its library (2), then breadth first the arrays it refers
// to, each value type written inline under a negative id of its own, a class met again by reference
// to its first record.
class DirectWriter {
public:
    DirectWriter(const std::string& library, std::string& out) : library_(library), out_(out) {}

    void Run(const GameData& d) {
        out_.clear();
        U8(0);
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        // The root.
        const std::int32_t root = NewId();
        const std::int32_t lib = NewId();
        U8(12);
        I32(lib);
        Lps(library_);
        U8(5);
        I32(root);
        Lps(kGameData);
        static constexpr const char* kMembers[] = {"level",          "selectedLevel",      "money",     "skins",
                                                   "weapons",        "selectedSkin",       "selectedWeapon",
                                                   "randomSelectedPart", "bonusSkin",      "interShows",
                                                   "interPart",      "startCount",         "freeBonusTaken",
                                                   "interProtection", "isVibrationsOn"};
        I32(15);
        for (const char* m : kMembers) Lps(m);
        using K = NrbfBinaryType;
        for (K k : {K::Primitive, K::Primitive, K::Primitive, K::Class, K::PrimitiveArray, K::Class, K::Primitive,
                    K::Class, K::Primitive, K::Primitive, K::Class, K::Primitive, K::Primitive, K::Primitive,
                    K::Primitive})
            U8(static_cast<std::uint8_t>(k));
        const auto i32 = static_cast<std::uint8_t>(NrbfPrimitive::Int32), b = static_cast<std::uint8_t>(NrbfPrimitive::Boolean);
        U8(i32);
        U8(i32);
        U8(i32);
        ClassType("Structs.Skin[]", lib);
        U8(b);
        ClassType(kSelectedSkin, lib);
        U8(i32);
        ClassType(kPartInfo, lib);
        U8(i32);
        U8(i32);
        ClassType(kPartInfo, lib);
        U8(i32);
        U8(b);
        U8(b);
        U8(b);
        I32(lib);
        I32(d.level);
        I32(d.selectedLevel);
        I32(d.money);
        const std::int32_t skins = RefOrNull(d.skins.isNull());
        const std::int32_t weapons = RefOrNull(d.weapons.isNull());
        // SelectedSkin, inline.
        U8(5);
        I32(-NewId());
        Lps(kSelectedSkin);
        I32(1);
        Lps("selectedParts");
        U8(static_cast<std::uint8_t>(K::PrimitiveArray));
        U8(i32);
        I32(lib);
        const std::int32_t selectedParts = RefOrNull(d.selectedSkin.selectedParts.isNull());
        I32(d.selectedWeapon);
        const std::int32_t part = -NewId();
        U8(5);
        I32(part);
        Lps(kPartInfo);
        I32(2);
        Lps("skinIndex");
        Lps("partIndex");
        U8(static_cast<std::uint8_t>(K::Primitive));
        U8(static_cast<std::uint8_t>(K::Primitive));
        U8(i32);
        U8(i32);
        I32(lib);
        I32(d.randomSelectedPart.skinIndex);
        I32(d.randomSelectedPart.partIndex);
        I32(d.bonusSkin);
        I32(d.interShows);
        U8(1);
        I32(-NewId());
        I32(part);
        I32(d.interPart.skinIndex);
        I32(d.interPart.partIndex);
        I32(d.startCount);
        U8(d.freeBonusTaken ? 1 : 0);
        U8(d.interProtection ? 1 : 0);
        U8(d.isVibrationsOn ? 1 : 0);
        // The arrays, in the order they were referred to; the skins' own arrays after them.
        const std::int32_t firstSkin = nextId_;  // each skin takes an id, then its parts array one
        if (skins) {
            U8(7);
            I32(skins);
            U8(0);  // single
            I32(1);
            I32(static_cast<std::int32_t>(d.skins.size()));
            U8(static_cast<std::uint8_t>(K::Class));
            ClassType(kSkin, lib);
            std::int32_t skinClass = 0;
            for (const Skin& s : d.skins) {
                const std::int32_t id = -NewId();
                if (!skinClass) {
                    skinClass = id;
                    U8(5);
                    I32(id);
                    Lps(kSkin);
                    I32(1);
                    Lps("parts");
                    U8(static_cast<std::uint8_t>(K::PrimitiveArray));
                    U8(b);
                    I32(lib);
                } else {
                    U8(1);
                    I32(id);
                    I32(skinClass);
                }
                RefOrNull(s.parts.isNull());
            }
        }
        if (weapons) Bools(weapons, d.weapons);
        if (selectedParts) {
            U8(15);
            I32(selectedParts);
            I32(static_cast<std::int32_t>(d.selectedSkin.selectedParts.size()));
            U8(i32);
            for (int v : d.selectedSkin.selectedParts) I32(v);
        }
        std::int32_t id = firstSkin;
        if (skins)
            for (const Skin& s : d.skins) {
                ++id;
                if (!s.parts.isNull()) Bools(id++, s.parts);
            }
        U8(11);
    }

private:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void I32(std::int32_t v) {
        char bytes[4];
        std::memcpy(bytes, &v, 4);
        out_.append(bytes, 4);
    }
    void Lps(std::string_view s) { engine::NrbfWriter::AppendLengthPrefixed(out_, s); }
    void ClassType(std::string_view name, std::int32_t lib) {
        Lps(name);
        I32(lib);
    }
    std::int32_t NewId() { return nextId_++; }
    // A reference to an object written later (its id, as a member reference), or a null one (0).
    std::int32_t RefOrNull(bool null) {
        if (null) {
            U8(10);
            return 0;
        }
        const std::int32_t id = NewId();
        U8(9);
        I32(id);
        return id;
    }
    void Bools(std::int32_t id, const SaveArray<bool>& a) {
        U8(15);
        I32(id);
        I32(static_cast<std::int32_t>(a.size()));
        U8(static_cast<std::uint8_t>(NrbfPrimitive::Boolean));
        for (bool v : a) U8(v ? 1 : 0);
    }

    const std::string& library_;
    std::string& out_;
    std::int32_t nextId_ = 1;
};

}  // namespace

void GameDataCodec::WriteInto(const GameData& d, const std::string& library, std::string& out) {
    // Without a library name the types are written as system classes: rare enough for the general writer.
    if (library.empty()) {
        out = WriteGraph(d, library);
        return;
    }
    DirectWriter(library, out).Run(d);
}

std::string GameDataCodec::Write(const GameData& d, const std::string& library) {
    std::string out;
    WriteInto(d, library, out);
    return out;
}

std::string GameDataCodec::WriteGraph(const GameData& d, const std::string& library) {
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
