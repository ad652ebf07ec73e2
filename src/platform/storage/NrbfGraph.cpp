/*
 * Holds the object graph in memory and builds its values, classes and arrays. The graph owns its
 * objects through unique_ptr, and values refer to them by plain pointer, so an object keeps its
 * address when the list grows or the graph is moved. The first size_ entries of objects_ are in
 * use, and those after them are kept from earlier builds. NewClass and NewArray take their object
 * from Reuse, which empties the next kept one or has Adopt add a fresh one. Clear only resets the
 * count, so pointers obtained before it must not be used afterwards.
 */
#include "platform/storage/NrbfGraph.h"

#include <utility>

namespace engine {

// Takes a plain int, so a number that matches no record type can be passed and gets the fallback
// name.
const char* NrbfRecordName(int record) {
    switch (record) {
        case 0: return "SerializedStreamHeader";
        case 1: return "ClassWithId";
        case 2: return "SystemClassWithMembers";
        case 3: return "ClassWithMembers";
        case 4: return "SystemClassWithMembersAndTypes";
        case 5: return "ClassWithMembersAndTypes";
        case 6: return "BinaryObjectString";
        case 7: return "BinaryArray";
        case 8: return "MemberPrimitiveTyped";
        case 9: return "MemberReference";
        case 10: return "ObjectNull";
        case 11: return "MessageEnd";
        case 12: return "BinaryLibrary";
        case 13: return "ObjectNullMultiple256";
        case 14: return "ObjectNullMultiple";
        case 15: return "ArraySinglePrimitive";
        case 16: return "ArraySingleObject";
        case 17: return "ArraySingleString";
        case 21: return "MethodCall";
        case 22: return "MethodReturn";
        default: return "unknown record";
    }
}

// None has no case of its own and falls to the default.
const char* NrbfPrimitiveName(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean: return "Boolean";
        case NrbfPrimitive::Byte: return "Byte";
        case NrbfPrimitive::Char: return "Char";
        case NrbfPrimitive::Decimal: return "Decimal";
        case NrbfPrimitive::Double: return "Double";
        case NrbfPrimitive::Int16: return "Int16";
        case NrbfPrimitive::Int32: return "Int32";
        case NrbfPrimitive::Int64: return "Int64";
        case NrbfPrimitive::SByte: return "SByte";
        case NrbfPrimitive::Single: return "Single";
        case NrbfPrimitive::TimeSpan: return "TimeSpan";
        case NrbfPrimitive::DateTime: return "DateTime";
        case NrbfPrimitive::UInt16: return "UInt16";
        case NrbfPrimitive::UInt32: return "UInt32";
        case NrbfPrimitive::UInt64: return "UInt64";
        case NrbfPrimitive::Null: return "Null";
        case NrbfPrimitive::String: return "String";
        default: return "unknown primitive";
    }
}

// A linear, case-sensitive search; with duplicate names the first wins.
int NrbfClassInfo::MemberIndex(std::string_view member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

// A Boolean travels in the signed field `i` as 1 or 0.
NrbfValue NrbfValue::Bool(bool b) { return Signed(NrbfPrimitive::Boolean, b ? 1 : 0); }
NrbfValue NrbfValue::Int32(std::int32_t v) { return Signed(NrbfPrimitive::Int32, v); }
// Signed, Unsigned and Real differ in the field they fill: `i`, `u` or `d`. The others keep their
// defaults, so a reader must choose the field by `primitive`. The value is not checked against the
// range of `p`.
NrbfValue NrbfValue::Signed(NrbfPrimitive p, std::int64_t v) {
    NrbfValue x;
    x.kind = Kind::Primitive;
    x.primitive = p;
    x.i = v;
    return x;
}
NrbfValue NrbfValue::Unsigned(NrbfPrimitive p, std::uint64_t v) {
    NrbfValue x;
    x.kind = Kind::Primitive;
    x.primitive = p;
    x.u = v;
    return x;
}
NrbfValue NrbfValue::Real(NrbfPrimitive p, double v) {
    NrbfValue x;
    x.kind = Kind::Primitive;
    x.primitive = p;
    x.d = v;
    return x;
}
NrbfValue NrbfValue::Text(NrbfPrimitive p, std::string text) {
    NrbfValue x;
    x.kind = Kind::Primitive;
    x.primitive = p;
    x.text = std::move(text);
    return x;
}
// Gives Kind::String, unlike Text, whose result stays a Primitive although both use `text`.
NrbfValue NrbfValue::String(std::string s) {
    NrbfValue x;
    x.kind = Kind::String;
    x.text = std::move(s);
    return x;
}
NrbfValue NrbfValue::Of(NrbfObject* o) {
    NrbfValue x;
    // A null pointer becomes a Null value, so Kind::Object from here always has an object behind
    // it.
    if (o) {
        x.kind = Kind::Object;
        x.object = o;
    }
    return x;
}

const std::string& NrbfObject::className() const {
    // Static, so the reference returned for an object without class info, such as an array, stays
    // valid.
    static const std::string none;
    return info ? info->name : none;
}

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    if (!info) return nullptr;
    int i = info->MemberIndex(name);
    // `members` is filled apart from the class info and may be shorter than its name list; a name
    // without a value counts as absent.
    return i < 0 || i >= static_cast<int>(members.size()) ? nullptr : &members[static_cast<std::size_t>(i)];
}

NrbfValue* NrbfObject::Member(std::string_view name) {
    // The const_cast is sound because this overload is called only on a non-const object.
    return const_cast<NrbfValue*>(static_cast<const NrbfObject*>(this)->Member(name));
}

// The count must drop to 0 along with the list: a moved-from vector is empty, and an old count
// would make Reuse index past its end.
NrbfGraph::NrbfGraph(NrbfGraph&& other) noexcept
    : root(std::move(other.root)), objects_(std::move(other.objects_)), size_(std::exchange(other.size_, 0)) {}

NrbfGraph& NrbfGraph::operator=(NrbfGraph&& other) noexcept {
    if (this != &other) {
        root = std::move(other.root);
        objects_ = std::move(other.objects_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

NrbfObject& NrbfGraph::Reuse() {
    // Nothing kept is left, so a new object is made; Adopt sets its index and advances size_.
    if (size_ == objects_.size()) return Adopt(std::make_unique<NrbfObject>());
    NrbfObject& o = *objects_[size_];
    // Emptied, with the room of its vectors and strings kept.
    o.kind = NrbfObject::Kind::Class;
    o.id = 0;
    o.info.reset();
    o.members.clear();
    o.inlineValue = false;
    o.arrayRecord = NrbfRecord::BinaryArray;
    o.shape = NrbfArrayShape::Single;
    o.elementType.kind = NrbfBinaryType::Object;
    o.elementType.primitive = NrbfPrimitive::None;
    o.elementType.className.clear();
    o.elementType.library.clear();
    o.lengths.clear();
    o.lowerBounds.clear();
    o.elements.clear();
    // Set anew each time, because Adopt may have moved this kept object to another place since it
    // was last used. Holds relies on it.
    o.index = size_++;
    return o;
}

void NrbfGraph::Clear() {
    // The root would otherwise point at an object that the next build fills with other content.
    root = NrbfValue::Null();
    size_ = 0;
}

NrbfObject& NrbfGraph::NewClass(std::shared_ptr<const NrbfClassInfo> info, bool inlineValue) {
    NrbfObject& o = Reuse();
    o.kind = NrbfObject::Kind::Class;
    // One null value for each member name, ready to be filled by index. `info` must not be null,
    // and it is read here before the next line moves it away.
    o.members.resize(info->memberNames.size());
    o.info = std::move(info);
    o.inlineValue = inlineValue;
    return o;
}

NrbfObject& NrbfGraph::NewArray(const NrbfType& elementType, std::size_t size) {
    NrbfObject& o = Reuse();
    o.kind = NrbfObject::Kind::Array;
    // The three single-array records suit primitive, object and string elements; every other
    // element type, such as Class, goes into the general BinaryArray.
    switch (elementType.kind) {
        case NrbfBinaryType::Primitive: o.arrayRecord = NrbfRecord::ArraySinglePrimitive; break;
        case NrbfBinaryType::Object: o.arrayRecord = NrbfRecord::ArraySingleObject; break;
        case NrbfBinaryType::String: o.arrayRecord = NrbfRecord::ArraySingleString; break;
        default: o.arrayRecord = NrbfRecord::BinaryArray; break;
    }
    o.shape = NrbfArrayShape::Single;
    o.elementType = elementType;
    // One rank, hence one length; lowerBounds stays empty, as Reuse left it.
    o.lengths.assign(1, static_cast<std::int32_t>(size));
    o.elements.resize(size);
    return o;
}

NrbfObject& NrbfGraph::NewArray(const NrbfType& elementType, std::vector<NrbfValue> elements) {
    // Started empty, then given the caller's vector whole, so the length has to be set again to
    // match.
    NrbfObject& o = NewArray(elementType, std::size_t{0});
    o.lengths[0] = static_cast<std::int32_t>(elements.size());
    o.elements = std::move(elements);
    return o;
}

NrbfObject& NrbfGraph::Adopt(std::unique_ptr<NrbfObject> object) {
    // A kept object in the way moves to the end.
    if (size_ < objects_.size()) objects_.push_back(std::move(objects_[size_]));
    else objects_.emplace_back();
    // `object` must not be null. Whatever index it came with is replaced by its place here.
    object->index = size_;
    objects_[size_] = std::move(object);
    return *objects_[size_++];
}

}  // namespace engine
