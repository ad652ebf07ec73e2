/*
 * Serializes an NrbfGraph into a .NET binary object-graph stream. Emitter writes the header and
 * the root, then the objects reached from it in first-met order: a value that points at an object
 * emits its id and queues the object, and Run drains the queue before the end record. Class
 * objects marked inlineValue are written in place instead. Libraries and class layouts are written
 * when first needed and referred to by id afterwards, so a declaration has to precede its uses. A
 * graph that fails a check throws std::invalid_argument and leaves a partial stream in the output
 * string.
 */
#include "platform/storage/NrbfWriter.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace engine {

// Keeps the tables of one write. Run resets them, so an Emitter can be used again, even after a
// write that threw. The pointers in them lead into the graph, which must stay unchanged while Run
// works.
class NrbfWriter::Emitter {
public:
    void Run(const NrbfGraph& graph, std::string& out) {
        out.clear();
        out_ = &out;
        graph_ = &graph;
        nextId_ = 1;
        depth_ = 0;
        // 0 marks an object that has no id yet, which is why real ids start at 1.
        ids_.assign(graph.objects().size(), 0);
        queue_.clear();
        libraries_.clear();
        metadata_.clear();
        const NrbfValue& root = graph.root;
        // The header: record type 0, root id 1, header id -1, version 1.0. The root id can be
        // fixed in advance because the root is the first to be given an id below.
        U8(0);
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        if (root.isString()) {
            // The string takes id 1 without a call to NewId, so the counter is moved past it by
            // hand.
            nextId_ = 2;
            U8(6);
            I32(1);
            Lps(root.text);
        } else if (root.isObject()) {
            Reference(root.object);
            // Writing an object may append to the queue, so the loop goes by index and reads the
            // size afresh each time; a push_back could invalidate iterators. Each object enters
            // once, so cycles come to an end.
            for (std::size_t next = 0; next < queue_.size(); ++next) {
                const NrbfObject* o = queue_[next];
                if (o->isClass()) WriteClass(*o, ids_[o->index]);
                else WriteArray(*o, ids_[o->index]);
            }
        } else {
            throw std::invalid_argument("the root of an object graph must be an object or a string");
        }
        U8(11);
    }

private:
    // What a value that cannot be written is, named only when the write fails.
    struct Where {
        const NrbfClassInfo* info;  // a member of this class,
        std::size_t member;
        const char* what;  // or, without a class, this
        std::string Text() const { return info ? info->name + "." + info->memberNames[member] : std::string(what); }
    };

    void U8(std::uint8_t v) { out_->push_back(static_cast<char>(v)); }
    template <class T>
    void Raw(T v) {
        // Copies the value's bytes in the machine's own order, which has to be little-endian to
        // match the format.
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out_->append(b, sizeof(T));
    }
    void I32(std::int32_t v) { Raw(v); }
    void Lps(const std::string& s) { NrbfWriter::AppendLengthPrefixed(*out_, s); }

    // Objects, strings, libraries and inline values draw on this one counter, so no two of them
    // get the same number.
    std::int32_t NewId() { return nextId_++; }

    // The id of an object written by reference (0 until it has one).
    std::int32_t Reference(const NrbfObject* o) {
        // Checked before the index is used, because an object from another graph would pick out a
        // wrong entry of ids_ or none at all.
        if (!graph_->Holds(o)) throw std::invalid_argument("a value refers to an object its graph does not hold");
        std::int32_t& id = ids_[o->index];
        if (id) return id;
        id = NewId();
        // Queued only when the id is first given; later references return above, so a shared
        // object is written once.
        queue_.push_back(o);
        return id;
    }

    // The id of a library declared already, or 0.
    std::int32_t Declared(const std::string& library) const {
        // Compares the text, not the pointers, so equal names held by different classes share one
        // declaration. A linear search will do for the few libraries a graph names.
        for (const auto& [name, id] : libraries_)
            if (*name == library) return id;
        return 0;
    }

    // The id of a library that must have been declared: a record naming one before its declaration
    // would point at nothing.
    std::int32_t DeclaredId(const std::string& library) const {
        if (std::int32_t id = Declared(library)) return id;
        throw std::invalid_argument("library \"" + library + "\" is named before it is declared");
    }

    // Declares the library the first time it is named.
    std::int32_t LibraryId(const std::string& library) {
        if (std::int32_t known = Declared(library)) return known;
        std::int32_t id = NewId();
        // Keeps a pointer to the caller's string, not a copy, so the argument must live in the
        // graph and not be a temporary.
        libraries_.push_back({&library, id});
        U8(12);
        I32(id);
        Lps(library);
        return id;
    }

    // Emits the libraries a class record will name, its own and those of its member types. This
    // must happen before the record's first byte, since a library record cannot stand inside
    // another record.
    void DeclareLibraries(const NrbfClassInfo& info) {
        if (!info.library.empty()) LibraryId(info.library);
        for (const auto& t : info.memberTypes)
            if (t.kind == NrbfBinaryType::Class) LibraryId(t.library);
    }

    void TypeKind(const NrbfType& t) { U8(static_cast<std::uint8_t>(t.kind)); }
    // Writes what follows the kind byte. Kinds in the default case have no extra data.
    void TypeInfo(const NrbfType& t) {
        switch (t.kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
            case NrbfBinaryType::SystemClass: Lps(t.className); break;
            case NrbfBinaryType::Class:
                Lps(t.className);
                I32(DeclaredId(t.library));
                break;
            default: break;
        }
    }

    // Tells whether an earlier record can stand in for a class of the same name. If names, types
    // or their order differed, a reader would decode the members by the wrong layout.
    static bool SameLayout(const NrbfClassInfo& a, const NrbfClassInfo& b) {
        return a.memberNames == b.memberNames && a.memberTypes == b.memberTypes && a.hasTypes == b.hasTypes;
    }

    // Writes one class object: a short record when its layout is already in the stream, a full one
    // otherwise, then the member values. Run passes a positive id for queued objects, ValueRecord
    // a negative one for inline values.
    void WriteClass(const NrbfObject& o, std::int32_t id) {
        // Only inline values recurse, through ValueRecord, so a cycle among them would never end
        // without this limit. Objects written by reference go through the queue and add no depth.
        if (++depth_ > 128) throw std::invalid_argument("value types nested deeper than 128 (a cycle of inline values?)");
        const NrbfClassInfo& info = *o.info;
        // The member loop indexes values, names and types side by side, so the sizes have to agree
        // before a byte of the record is written.
        if (o.members.size() != info.memberNames.size())
            throw std::invalid_argument("class " + info.name + " has " + std::to_string(o.members.size()) + " values for " +
                                        std::to_string(info.memberNames.size()) + " members");
        if (info.hasTypes && info.memberTypes.size() != info.memberNames.size())
            throw std::invalid_argument("class " + info.name + " lacks member types");
        // The class's metadata once; a later object of the same class and layout refers to it.
        Metadata* meta = nullptr;
        // Matches by address, or by name and library when equal classes are described by separate
        // NrbfClassInfo objects.
        for (Metadata& m : metadata_)
            if (m.info == &info || (m.info->name == info.name && m.info->library == info.library)) {
                meta = &m;
                break;
            }
        if (meta && (meta->info == &info || SameLayout(*meta->info, info))) {
            U8(1);
            I32(id);
            // The id of the object whose full record carried the layout, not an id of the class.
            // It is negative if that object was an inline value.
            I32(meta->id);
        } else {
            DeclareLibraries(info);
            bool system = info.library.empty();
            // A class without a library takes one of the system forms, which have no library field
            // at the end.
            U8(info.hasTypes ? (system ? 4 : 5) : (system ? 2 : 3));
            I32(id);
            Lps(info.name);
            I32(static_cast<std::int32_t>(info.memberNames.size()));
            for (const auto& m : info.memberNames) Lps(m);
            if (info.hasTypes) {
                // All the kind bytes come first, then the extra data in the same order.
                for (const auto& t : info.memberTypes) TypeKind(t);
                for (const auto& t : info.memberTypes) TypeInfo(t);
            }
            if (!system) I32(DeclaredId(info.library));
            // A class met again with another layout replaces its entry, so later objects are
            // matched against the newest one. The entry is stored before the members, letting an
            // inline member of the same class use it. `meta` must not be used below, since nested
            // writes may reallocate metadata_.
            if (meta) *meta = {&info, id};
            else metadata_.push_back({&info, id});
        }
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            const NrbfValue& v = o.members[i];
            // A member declared primitive is written bare, as its type already stands in the
            // metadata. Without types each value needs a record that names its own.
            if (info.hasTypes && info.memberTypes[i].kind == NrbfBinaryType::Primitive)
                RawPrimitive(info.memberTypes[i].primitive, v, {&info, i, nullptr});
            else
                ValueRecord(v);
        }
        --depth_;
    }

    // Writes a value without a record byte. The check that it holds exactly type p comes first,
    // because the casts below read the field of the value that belongs to p and would otherwise
    // write an unrelated one.
    void RawPrimitive(NrbfPrimitive p, const NrbfValue& v, const Where& where) {
        if (!v.is(p))
            throw std::invalid_argument(where.Text() + " is declared " + NrbfPrimitiveName(p) + " but holds another kind of value");
        switch (p) {
            case NrbfPrimitive::Boolean: U8(v.i ? 1 : 0); break;
            case NrbfPrimitive::Byte: U8(static_cast<std::uint8_t>(v.u)); break;
            case NrbfPrimitive::SByte: Raw(static_cast<std::int8_t>(v.i)); break;
            case NrbfPrimitive::Int16: Raw(static_cast<std::int16_t>(v.i)); break;
            case NrbfPrimitive::Int32: Raw(static_cast<std::int32_t>(v.i)); break;
            case NrbfPrimitive::Int64:
            case NrbfPrimitive::TimeSpan:
            case NrbfPrimitive::DateTime: Raw(static_cast<std::int64_t>(v.i)); break;
            case NrbfPrimitive::UInt16: Raw(static_cast<std::uint16_t>(v.u)); break;
            case NrbfPrimitive::UInt32: Raw(static_cast<std::uint32_t>(v.u)); break;
            case NrbfPrimitive::UInt64: Raw(static_cast<std::uint64_t>(v.u)); break;
            case NrbfPrimitive::Single: Raw(static_cast<float>(v.d)); break;
            case NrbfPrimitive::Double: Raw(v.d); break;
            case NrbfPrimitive::Decimal: Lps(v.text); break;
            case NrbfPrimitive::Char:
                // A Char has no length prefix; its UTF-8 lead byte tells a reader the size. The
                // text must therefore be one character, which takes 1 to 4 bytes.
                if (v.text.empty() || v.text.size() > 4) throw std::invalid_argument(where.Text() + " holds no single UTF-8 character");
                *out_ += v.text;
                break;
            default: throw std::invalid_argument(where.Text() + ": no raw encoding for " + NrbfPrimitiveName(p));
        }
    }

    // Writes a value that carries its own record byte, as a class member or an array element.
    // Nulls come out one at a time here; runs are left to WriteArray, because they are allowed
    // only in arrays.
    void ValueRecord(const NrbfValue& v) {
        switch (v.kind) {
            case NrbfValue::Kind::Null: U8(10); return;
            case NrbfValue::Kind::Primitive:
                U8(8);
                U8(static_cast<std::uint8_t>(v.primitive));
                RawPrimitive(v.primitive, v, {nullptr, 0, "a boxed value"});
                return;
            case NrbfValue::Kind::String:
                U8(6);
                // Each string is written in full under a fresh id that nothing refers to
                // afterwards, so equal strings are repeated.
                I32(NewId());
                Lps(v.text);
                return;
            case NrbfValue::Kind::Object:
                if (v.object->isClass() && v.object->inlineValue) {
                    // Inline values take the counter's next number negated, so they cannot collide
                    // with the positive ids that references use.
                    WriteClass(*v.object, -NewId());
                } else {
                    // Only the id is written here. The object may still be waiting in the queue,
                    // so this is often a forward reference.
                    std::int32_t id = Reference(v.object);
                    U8(9);
                    I32(id);
                }
                return;
        }
    }

    void WriteArray(const NrbfObject& a, std::int32_t id) {
        std::size_t total = 1;
        for (auto len : a.lengths) total *= static_cast<std::size_t>(len < 0 ? 0 : len);
        // The product of the lengths must equal the number of elements: lengths 2 and 3 need 6. A
        // reader works out the count from the lengths alone, so a mismatch would shift everything
        // after the array.
        if (a.lengths.empty() || total != a.elements.size())
            throw std::invalid_argument("array " + std::to_string(a.id) + " holds " + std::to_string(a.elements.size()) +
                                        " elements for its lengths");
        bool single = a.lengths.size() == 1 && a.shape == NrbfArrayShape::Single;
        NrbfRecord rec = a.arrayRecord;
        // The short forms have room for one length and no shape or bounds, so other arrays that
        // ask for one get the general record.
        if (rec != NrbfRecord::BinaryArray && !single) rec = NrbfRecord::BinaryArray;
        switch (rec) {
            case NrbfRecord::ArraySinglePrimitive:
                if (a.elementType.kind != NrbfBinaryType::Primitive)
                    throw std::invalid_argument("ArraySinglePrimitive needs a primitive element type");
                U8(15);
                I32(id);
                I32(a.lengths[0]);
                U8(static_cast<std::uint8_t>(a.elementType.primitive));
                break;
            case NrbfRecord::ArraySingleObject:
            case NrbfRecord::ArraySingleString:
                U8(static_cast<std::uint8_t>(rec));
                I32(id);
                I32(a.lengths[0]);
                break;
            default: {
                // Has to precede the record byte below; TypeInfo throws if the library is still
                // undeclared.
                if (a.elementType.kind == NrbfBinaryType::Class) LibraryId(a.elementType.library);
                U8(7);
                I32(id);
                U8(static_cast<std::uint8_t>(a.shape));
                I32(static_cast<std::int32_t>(a.lengths.size()));
                for (auto len : a.lengths) I32(len);
                // Relies on the offset shapes being the last in the enum, as the reader does.
                if (a.shape >= NrbfArrayShape::SingleOffset) {
                    if (a.lowerBounds.size() != a.lengths.size())
                        throw std::invalid_argument("an offset array needs one lower bound per rank");
                    for (auto lb : a.lowerBounds) I32(lb);
                }
                TypeKind(a.elementType);
                TypeInfo(a.elementType);
                break;
            }
        }
        // Primitive elements are packed with no record bytes, so they cannot be null; RawPrimitive
        // rejects one that is.
        if (a.elementType.kind == NrbfBinaryType::Primitive) {
            for (const auto& e : a.elements) RawPrimitive(a.elementType.primitive, e, {nullptr, 0, "an array element"});
            return;
        }
        for (std::size_t i = 0; i < a.elements.size();) {
            if (!a.elements[i].isNull()) {
                ValueRecord(a.elements[i++]);
                continue;
            }
            // Counts the consecutive nulls from here on. The array is treated as one flat list, so
            // a run may cross from one row to the next.
            std::size_t run = 0;
            while (i + run < a.elements.size() && a.elements[i + run].isNull()) ++run;
            // Picks the smallest record that fits: 1 byte for a single null, 2 bytes for runs of 2
            // to 255, which fit a one-byte count, and 5 bytes from 256 up. A run of 300 becomes 14
            // followed by 300 as an Int32.
            if (run == 1) {
                U8(10);
            } else if (run < 256) {
                U8(13);
                U8(static_cast<std::uint8_t>(run));
            } else {
                U8(14);
                I32(static_cast<std::int32_t>(run));
            }
            i += run;
        }
    }

    // Ties a layout to the id by which short class records refer to it.
    struct Metadata {
        const NrbfClassInfo* info;  // the class as first written
        std::int32_t id;            // the object that carried it
    };

    // Set up anew by each Run; the vectors keep their room. Graphs name few libraries and classes.
    std::string* out_ = nullptr;
    const NrbfGraph* graph_ = nullptr;
    std::int32_t nextId_ = 1;
    int depth_ = 0;
    std::vector<std::int32_t> ids_;  // by object index
    std::vector<std::pair<const std::string*, std::int32_t>> libraries_;
    std::vector<Metadata> metadata_;
    // Written entries stay in the vector until the next Run; the loop in Run only moves its index
    // forward.
    std::vector<const NrbfObject*> queue_;  // objects by reference, first in first out
};

NrbfWriter::NrbfWriter() : emitter_(std::make_unique<Emitter>()) {}
// Defined here, where Emitter is complete, because a smart pointer to it could not delete it from
// the header alone.
NrbfWriter::~NrbfWriter() = default;
// Moving hands emitter_ over and leaves the source without one, so a moved-from writer has to be
// assigned a new one before WriteInto is called on it.
NrbfWriter::NrbfWriter(NrbfWriter&&) noexcept = default;
NrbfWriter& NrbfWriter::operator=(NrbfWriter&&) noexcept = default;

// Replaces the contents of `out`. Calling it repeatedly on one writer reuses the room of the
// Emitter's tables.
void NrbfWriter::WriteInto(const NrbfGraph& graph, std::string& out) { emitter_->Run(graph, out); }

std::string NrbfWriter::Write(const NrbfGraph& graph) {
    std::string out;
    NrbfWriter().WriteInto(graph, out);
    return out;
}

// Writes the byte length seven bits at a time, low bits first, with the top bit set while more
// follow. A length of 300 gives 300 & 127 = 44, written as 0xAC, then 300 >> 7 = 2, written as
// 0x02. The do loop makes an empty string still write its 0 byte.
void NrbfWriter::AppendLengthPrefixed(std::string& out, std::string_view s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = n & 0x7f;
        n >>= 7;
        out.push_back(static_cast<char>(n ? (b | 0x80) : b));
    } while (n);
    out.append(s);
}

}  // namespace engine
