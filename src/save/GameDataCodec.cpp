/*
 * Converts a GameData record to and from the binary object graph of a .NET save. Writing derives
 * class descriptions from the member tables, fills a graph whose values stand in the same order as
 * those tables, and hands it to NrbfWriter. Reading parses the bytes into a graph, then looks
 * members up by name and checks their types, so a mismatch ends in a SaveFormatError that carries
 * the path to the value. A Writer keeps its class descriptions and graph between calls and
 * rebuilds the descriptions when the library name changes.
 */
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
constexpr const char* kSkinArray = "Structs.Skin[]";
constexpr const char* kSelectedSkin = "Structs.SelectedSkin";
constexpr const char* kPartInfo = "Structs.PartInfo";

// ---------------------------------------------------------------- writing

// A member of a record as the file declares it.
struct MemberDecl {
    const char* name;
    NrbfBinaryType kind;
    NrbfPrimitive primitive;  // Primitive, PrimitiveArray
    const char* className;    // Class, of the record's library
};

constexpr NrbfBinaryType kPrim = NrbfBinaryType::Primitive, kPrimArray = NrbfBinaryType::PrimitiveArray,
                         kClass = NrbfBinaryType::Class;
constexpr NrbfPrimitive kInt = NrbfPrimitive::Int32, kBool = NrbfPrimitive::Boolean, kNone = NrbfPrimitive::None;

// GameData's members in the file's order: the order the values are written in below.
constexpr MemberDecl kGameDataMembers[] = {
    {"level", kPrim, kInt, nullptr},           {"selectedLevel", kPrim, kInt, nullptr},
    {"money", kPrim, kInt, nullptr},           {"skins", kClass, kNone, kSkinArray},
    {"weapons", kPrimArray, kBool, nullptr},   {"selectedSkin", kClass, kNone, kSelectedSkin},
    {"selectedWeapon", kPrim, kInt, nullptr},  {"randomSelectedPart", kClass, kNone, kPartInfo},
    {"bonusSkin", kPrim, kInt, nullptr},       {"interShows", kPrim, kInt, nullptr},
    {"interPart", kClass, kNone, kPartInfo},   {"startCount", kPrim, kInt, nullptr},
    {"freeBonusTaken", kPrim, kBool, nullptr}, {"interProtection", kPrim, kBool, nullptr},
    {"isVibrationsOn", kPrim, kBool, nullptr},
};
constexpr MemberDecl kSkinMembers[] = {{"parts", kPrimArray, kBool, nullptr}};
constexpr MemberDecl kSelectedSkinMembers[] = {{"selectedParts", kPrimArray, kInt, nullptr}};
constexpr MemberDecl kPartInfoMembers[] = {{"skinIndex", kPrim, kInt, nullptr}, {"partIndex", kPrim, kInt, nullptr}};

// Takes the table as an array reference, so the member count follows the table and cannot drift
// from it. The result is a shared pointer because several objects of a save use the same
// description.
template <std::size_t N>
std::shared_ptr<NrbfClassInfo> MakeClass(const char* name, const MemberDecl (&members)[N], const std::string& library) {
    auto c = std::make_shared<NrbfClassInfo>();
    c->name = name;
    c->library = library;
    for (const MemberDecl& m : members) {
        c->memberNames.emplace_back(m.name);
        // A class member carries its class name and library, the others just kind and primitive:
        // "skins" becomes the class Structs.Skin[] of the library, "level" a Primitive of Int32.
        c->memberTypes.push_back(m.kind == kClass ? NrbfType::Class(m.className, library)
                                                  : NrbfType{m.kind, m.primitive, {}, {}});
    }
    return c;
}

// The descriptions for one library name; they all have to be made from the same name, as
// MakeClasses does.
struct Classes {
    std::shared_ptr<NrbfClassInfo> game, skin, selected, part;
    // The type of one element, Structs.Skin, as opposed to Structs.Skin[], which the "skins"
    // member itself is declared with.
    NrbfType skinElement;  // of the skins array
};

Classes MakeClasses(const std::string& library) {
    return {MakeClass(kGameData, kGameDataMembers, library), MakeClass(kSkin, kSkinMembers, library),
            MakeClass(kSelectedSkin, kSelectedSkinMembers, library), MakeClass(kPartInfo, kPartInfoMembers, library),
            NrbfType::Class(kSkin, library)};
}

// A null array is written as a null value and an empty one as an array object of length 0, so the
// file keeps the two apart.
template <class T>
NrbfValue PrimitiveArray(NrbfGraph& g, const SaveArray<T>& a, NrbfPrimitive type) {
    if (a.isNull()) return NrbfValue::Null();
    NrbfObject& o = g.NewArray(NrbfType::Primitive(type), a.size());
    // Elements go through a signed 64-bit value whatever T is: true is stored as 1, and an int
    // keeps its sign.
    for (std::size_t i = 0; i < a.size(); ++i) o.elements[i] = NrbfValue::Signed(type, static_cast<std::int64_t>(a[i]));
    return NrbfValue::Of(&o);
}

NrbfValue Part(NrbfGraph& g, const Classes& c, const PartInfo& p) {
    // The flag is passed for the value types, which the file holds inline, and left out for the
    // root record.
    NrbfObject& o = g.NewClass(c.part, true);
    // Values are matched to kPartInfoMembers by position, so skinIndex must come first.
    o.members = {NrbfValue::Int32(p.skinIndex), NrbfValue::Int32(p.partIndex)};
    return NrbfValue::Of(&o);
}

// ---------------------------------------------------------------- reading

std::string Describe(const NrbfValue& v) {
    // Names the kind and, for an object, its id instead of printing its contents, so the message
    // stays short for a large array too.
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

// Being noreturn, it lets the checks below use the tested value straight after a failed test has
// called it.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw SaveFormatError("save record, " + path + ": " + problem);
}

// The tests run from left to right: v.object is followed only once the value is known to be an
// object, and its class name is compared only for a class. A null fails here, unlike in Array. The
// reference points into the graph and is good only as long as the graph lives.
const NrbfObject& Record(const NrbfValue& v, const char* className, const std::string& path) {
    if (!v.isObject() || !v.object->isClass() || v.object->className() != className)
        Fail(path, std::string("expected a ") + className + ", found " + Describe(v));
    return *v.object;
}

// Lookup is by name, so the order of members in a file does not matter when reading, and members
// that are not asked for are ignored.
const NrbfValue& Member(const NrbfObject& o, const char* name, const std::string& path) {
    const NrbfValue* v = o.Member(name);
    if (!v) Fail(path, "the " + o.className() + " (id " + std::to_string(o.id) + ") has no member '" + name + "'");
    return *v;
}

// The stored type must be exactly Int32; a value of another integer type is refused even if it
// would fit.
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
    // Null is a legal value for an array, and callers turn it into a null SaveArray.
    if (v.isNull()) return nullptr;
    if (!v.isObject() || !v.object->isArray()) Fail(path, "expected an array or null, found " + Describe(v));
    const NrbfObject& a = *v.object;
    // Missing lower bounds count as zero-based; the emptiness test also guards the index.
    bool zeroBased = a.lowerBounds.empty() || a.lowerBounds[0] == 0;
    // The shape is tested besides the number of lengths, so a rectangular array of rank one is
    // refused as well.
    if (a.lengths.size() != 1 || !zeroBased || a.shape == engine::NrbfArrayShape::Rectangular ||
        a.shape == engine::NrbfArrayShape::RectangularOffset)
        Fail(path, "expected a one-dimensional zero-based array (id " + std::to_string(a.id) + ")");
    return &a;
}

template <class T>
SaveArray<T> Primitives(const NrbfValue& v, NrbfPrimitive type, const std::string& path) {
    const NrbfObject* a = Array(v, path);
    // The default SaveArray is the null one, so a null in the file is not turned into an empty
    // array.
    if (!a) return {};
    std::vector<T> out;
    out.reserve(a->elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
        const NrbfValue& e = a->elements[i];
        // Each element is checked by itself, so the message can point at it, for example
        // "GameData.weapons[3]".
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

// What a Writer carries from one write to the next. The library name and the classes must change
// together, since the name decides whether the classes can be reused.
struct GameDataCodec::Writer::Kept {
    std::string library;  // the one `classes` name
    Classes classes;
    NrbfGraph graph;
    engine::NrbfWriter writer;
};

// The destructor and the moves are defined here, where Kept is a complete type, because unique_ptr
// needs that to delete it. A moved-from Writer holds no Kept and must not write until another
// Writer is assigned to it.
GameDataCodec::Writer::Writer() : kept_(std::make_unique<Kept>()) {}
GameDataCodec::Writer::~Writer() = default;
GameDataCodec::Writer::Writer(Writer&&) noexcept = default;
GameDataCodec::Writer& GameDataCodec::Writer::operator=(Writer&&) noexcept = default;

void GameDataCodec::Writer::Write(const GameData& d, const std::string& library, std::string& out) {
    Kept& k = *kept_;
    // The null test makes the first write build the classes whatever the library name is; later
    // writes rebuild them only for a different name.
    if (!k.classes.game || k.library != library) {
        k.classes = MakeClasses(library);
        k.library = library;
    }
    const Classes& c = k.classes;
    NrbfGraph& g = k.graph;
    // Drops the previous record's objects before new ones are added. References into the graph,
    // such as root and list, are held below while more objects are created, so the graph has to
    // keep its objects at fixed addresses.
    g.Clear();
    NrbfObject& root = g.NewClass(c.game);

    NrbfValue skins = NrbfValue::Null();
    if (!d.skins.isNull()) {
        NrbfObject& list = g.NewArray(c.skinElement, d.skins.size());
        for (std::size_t i = 0; i < d.skins.size(); ++i) {
            NrbfObject& o = g.NewClass(c.skin, true);
            o.members[0] = PrimitiveArray(g, d.skins[i].parts, NrbfPrimitive::Boolean);
            list.elements[i] = NrbfValue::Of(&o);
        }
        skins = NrbfValue::Of(&list);
    }
    // The selected-skin record is written even if its array is null; the null then stands inside
    // it.
    NrbfObject& selected = g.NewClass(c.selected, true);
    selected.members[0] = PrimitiveArray(g, d.selectedSkin.selectedParts, NrbfPrimitive::Int32);

    // The values must follow kGameDataMembers one for one. Swapping two of the same type, such as
    // level and money, would still compile and would store each under the other's name. A braced
    // list is evaluated left to right, so the objects made inside it also join the graph in this
    // order.
    root.members = {NrbfValue::Int32(d.level),
                    NrbfValue::Int32(d.selectedLevel),
                    NrbfValue::Int32(d.money),
                    skins,
                    PrimitiveArray(g, d.weapons, NrbfPrimitive::Boolean),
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
    k.writer.WriteInto(g, out);
}

std::string GameDataCodec::Write(const GameData& d, const std::string& library) {
    std::string out;
    // The temporary Writer builds its classes and graph anew on each call; a caller that saves
    // repeatedly does better to keep a Writer.
    Writer().Write(d, library, out);
    return out;
}

GameData GameDataCodec::Read(std::string_view bytes, std::string* library) {
    NrbfGraph g;
    try {
        g = engine::NrbfReader::Read(bytes);
    } catch (const engine::NrbfError& e) {
        // Turns the reader's own error into SaveFormatError, so malformed bytes and a wrong record
        // reach the caller as the same type.
        throw SaveFormatError(e.what());
    }
    const NrbfObject& root = Record(g.root, kGameData, "root");
    const std::string p = "GameData";
    GameData d;
    d.level = Int(root, "level", p);
    d.selectedLevel = Int(root, "selectedLevel", p);
    d.money = Int(root, "money", p);
    // A null list skips the block and leaves d.skins null; an empty list gives an array without
    // elements.
    if (const NrbfObject* skins = Array(Member(root, "skins", p), p + ".skins")) {
        std::vector<Skin> list;
        for (std::size_t i = 0; i < skins->elements.size(); ++i) {
            // Paths grow with the depth, so a bad flag in the third skin is reported at
            // "GameData.skins[2].parts[5]".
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
    // Set after all checks have passed, so a failed read leaves the caller's string as it was.
    if (library) *library = root.info->library;
    return d;
}

}  // namespace game
