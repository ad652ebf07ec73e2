#pragma once
// The .NET binary object-graph format (MS-NRBF) as plain data: classes with named members, arrays of
// every shape, strings and primitives. NrbfReader fills a graph from bytes, NrbfWriter writes one.
// The graph owns every object; values point at objects, so shared references and cycles are kept.
// A graph that is cleared and built again keeps its objects' room (a save written in play allocates
// nothing once its graph has been built once).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NrbfRecord : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};
const char* NrbfRecordName(int record);

enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};
const char* NrbfPrimitiveName(NrbfPrimitive p);

enum class NrbfArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The declared type of a class member or of array elements.
struct NrbfType {
    NrbfBinaryType kind = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class: the full library name

    static NrbfType Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfType PrimitiveArray(NrbfPrimitive p) { return {NrbfBinaryType::PrimitiveArray, p, {}, {}}; }
    static NrbfType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::None, std::move(name), std::move(library)};
    }
    static NrbfType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::None, std::move(name), {}};
    }
    static NrbfType Of(NrbfBinaryType kind) { return {kind, NrbfPrimitive::None, {}, {}}; }
    bool operator==(const NrbfType&) const = default;
};

// Name, library and member layout of a class; shared by every object of that class in a graph.
struct NrbfClassInfo {
    std::string name;
    std::string library;  // empty for a system class
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;  // empty when the stream carried no member types
    bool hasTypes = true;

    int MemberIndex(std::string_view member) const;  // -1 when absent
};

struct NrbfObject;

// One member or element: null, a primitive, a string, or a class or array object.
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, String, Object };
    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    std::int64_t i = 0;   // Boolean, SByte, Int16..Int64, TimeSpan and DateTime (raw 64 bits)
    std::uint64_t u = 0;  // Byte, UInt16..UInt64
    double d = 0;         // Single, Double
    std::string text;     // String; Char (UTF-8) and Decimal (invariant text)
    NrbfObject* object = nullptr;

    static NrbfValue Null() { return {}; }
    static NrbfValue Bool(bool b);
    static NrbfValue Int32(std::int32_t v);
    static NrbfValue Signed(NrbfPrimitive p, std::int64_t v);
    static NrbfValue Unsigned(NrbfPrimitive p, std::uint64_t v);
    static NrbfValue Real(NrbfPrimitive p, double v);
    static NrbfValue Text(NrbfPrimitive p, std::string text);  // Char or Decimal
    static NrbfValue String(std::string s);
    static NrbfValue Of(NrbfObject* o);

    bool isNull() const { return kind == Kind::Null; }
    bool is(NrbfPrimitive p) const { return kind == Kind::Primitive && primitive == p; }
    bool isString() const { return kind == Kind::String; }
    bool isObject() const { return kind == Kind::Object; }
};

struct NrbfObject {
    enum class Kind : std::uint8_t { Class, Array };
    Kind kind = Kind::Class;
    std::int32_t id = 0;  // as read; the writer assigns its own

    // Class.
    std::shared_ptr<const NrbfClassInfo> info;
    std::vector<NrbfValue> members;
    bool inlineValue = false;  // a value type: written in place of its member or element, not by reference

    // Array: the record it came in (ArraySinglePrimitive, ArraySingleObject, ArraySingleString or
    // BinaryArray), its shape, element type, lengths per rank and lower bounds, elements in row order.
    NrbfRecord arrayRecord = NrbfRecord::BinaryArray;
    NrbfArrayShape shape = NrbfArrayShape::Single;
    NrbfType elementType;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    std::vector<NrbfValue> elements;

    std::size_t index = 0;  // its place in the graph's objects()

    bool isClass() const { return kind == Kind::Class; }
    bool isArray() const { return kind == Kind::Array; }
    const std::string& className() const;
    // The member of that name, or nullptr.
    const NrbfValue* Member(std::string_view name) const;
    NrbfValue* Member(std::string_view name);
};

class NrbfGraph {
public:
    NrbfGraph() = default;
    NrbfGraph(NrbfGraph&& other) noexcept;
    NrbfGraph& operator=(NrbfGraph&& other) noexcept;

    NrbfValue root;

    NrbfObject& NewClass(std::shared_ptr<const NrbfClassInfo> info, bool inlineValue = false);
    // A single-dimension, zero-based array in the record that suits its element type: `size` null
    // elements to fill in, or the elements given.
    NrbfObject& NewArray(const NrbfType& elementType, std::size_t size);
    NrbfObject& NewArray(const NrbfType& elementType, std::vector<NrbfValue> elements);
    NrbfObject& Adopt(std::unique_ptr<NrbfObject> object);
    std::span<const std::unique_ptr<NrbfObject>> objects() const { return {objects_.data(), size_}; }
    // Holds the object `o` points at, as objects()[o->index].
    bool Holds(const NrbfObject* o) const { return o->index < size_ && objects_[o->index].get() == o; }

    // Empties the graph but keeps its objects: NewClass and NewArray hand them out again, emptied, in
    // the order they were first made, so building the same shape again finds the room it needs.
    void Clear();

private:
    NrbfObject& Reuse();

    std::vector<std::unique_ptr<NrbfObject>> objects_;  // the graph's, then the kept ones
    std::size_t size_ = 0;                              // how many are the graph's
};

}  // namespace engine
