/*
 * Decodes a .NET binary object-graph stream in one forward pass and returns the finished
 * NrbfGraph, or throws NrbfError at the first thing it cannot accept. Run checks the header, then
 * takes records by their type byte until MessageEnd; classes and arrays read their members and
 * elements through ValueRecord, which calls back into them for nested records. The id tables fill
 * as records arrive, so a class record must follow the library it names, and a ClassWithId the
 * record that spelled out its class. References to objects not read yet wait in fixups_ until
 * Finish fills them in.
 */
#include "platform/storage/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {

// Holds the state of a single parse: the read position, the id tables, the budgets and the frame
// chain for messages. An instance serves one Run, since Finish moves the graph out of it.
class Parser {
public:
    // Every element and member but those of a null run costs at least a byte of the stream, and every
    // string copy is charged by its length, so the graph stays within a small multiple of the stream.
    Parser(std::string_view bytes, const NrbfReader::Limits& limits)
        : bytes_(bytes),
          limits_(limits),
          maxValues_(std::min(limits.maxValues, bytes.size() + kSlack)),
          maxTextBytes_(2 * bytes.size() + kSlack) {}

    // The header comes first because it supplies the root id that Finish looks up. `top` lives
    // until the return, so a Fail raised inside Finish still has a chain to name. Reading stops at
    // MessageEnd, whatever bytes follow it.
    NrbfGraph Run() {
        ReadHeader();
        Frame top(*this, "top level");
        while (true) {
            // Tested ahead of U8 so that a stream cut off between records is reported as lacking
            // its end record and not as one byte short.
            if (pos_ >= bytes_.size()) Fail(pos_, "the stream ends before its MessageEnd record");
            std::size_t at = pos_;
            int rt = U8();
            switch (static_cast<NrbfRecord>(rt)) {
                case NrbfRecord::MessageEnd: return Finish();
                case NrbfRecord::BinaryLibrary: ReadLibrary(at); break;
                case NrbfRecord::ClassWithId:
                case NrbfRecord::SystemClassWithMembers:
                case NrbfRecord::ClassWithMembers:
                case NrbfRecord::SystemClassWithMembersAndTypes:
                case NrbfRecord::ClassWithMembersAndTypes: ReadClass(rt, at, false); break;
                case NrbfRecord::BinaryObjectString: ReadString(at); break;
                case NrbfRecord::BinaryArray:
                case NrbfRecord::ArraySinglePrimitive:
                case NrbfRecord::ArraySingleObject:
                case NrbfRecord::ArraySingleString: ReadArray(rt, at); break;
                default:
                    Fail(at, "expected a top-level record (class, array, string, library or MessageEnd), found " +
                                 Describe(rt));
            }
        }
    }

private:
    // A reference met before its target. `slot` points into the members or elements of an object
    // in the graph, so those vectors must not be resized between the push in ValueRecord and
    // Finish. `where` is kept as text because the frames are gone by the time Finish runs.
    struct Fixup {
        NrbfValue* slot;
        std::int32_t id;
        std::size_t offset;
        std::string where;
    };

    // One level of the record chain that error messages name.
    struct Frame {
        Frame(Parser& p, std::string text) : p(p) { p.frames_.push_back(std::move(text)); }
        ~Frame() { p.frames_.pop_back(); }
        Parser& p;
    };

    // Names as messages quote them: a hostile stream may name a class with a megabyte.
    static std::string Clip(const std::string& s) { return s.size() > 64 ? s.substr(0, 61) + "..." : s; }

    static std::string Describe(int rt) { return std::string(NrbfRecordName(rt)) + " (" + std::to_string(rt) + ")"; }

    // Joins the live frames from the outside in, as in "top level > BinaryLibrary".
    std::string Where() const {
        std::string s;
        for (const auto& f : frames_) {
            if (!s.empty()) s += " > ";
            s += f;
        }
        return s;
    }

    // The chain is rendered before the throw starts to unwind the Frame objects, so the message
    // still shows where the parser was.
    [[noreturn]] void Fail(std::size_t at, const std::string& problem) const { throw NrbfError(at, Where(), problem); }

    // Compares with the bytes left instead of adding n to pos_, which could overflow. The
    // subtraction cannot wrap, because pos_ moves only after a check like this one and so stays at
    // or below the size.
    void Need(std::size_t n) const {
        if (bytes_.size() - pos_ < n)
            Fail(pos_, "expected " + std::to_string(n) + " more bytes, the stream has " +
                           std::to_string(bytes_.size() - pos_));
    }
    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    template <class T>
    T Raw() {
        Need(sizeof(T));
        T v;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));  // the format is little-endian, like every target
        pos_ += sizeof(T);
        return v;
    }
    std::int32_t I32() { return Raw<std::int32_t>(); }

    // Reads a signed 32-bit count and refuses negatives, which lets callers cast the result to
    // size_t. It sets no upper bound; callers test the count against the stream or the budget
    // before they allocate.
    std::int32_t Count(const char* what) {
        std::size_t at = pos_;
        std::int32_t n = I32();
        if (n < 0) Fail(at, std::string(what) + " is " + std::to_string(n) + ", expected 0 or more");
        return n;
    }

    // Reads a string whose byte length comes first, seven bits per byte with the low bits leading
    // and the top bit meaning that more follow. The bytes 0x80 0x01 give 0 + (1 << 7) = 128. An
    // empty string is the single byte 0. Errors point at the start of the prefix.
    std::string Lps() {
        std::size_t at = pos_;
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail(at, "string length prefix longer than 5 bytes");
            std::uint8_t b = U8();
            len |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (len > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            Fail(at, "string length " + std::to_string(len) + " out of range");
        // Checked before substr, which would otherwise shorten the string silently at the end of
        // the stream.
        if (bytes_.size() - pos_ < len)
            Fail(at, "string of " + std::to_string(len) + " bytes, the stream has " + std::to_string(bytes_.size() - pos_));
        std::string s(bytes_.substr(pos_, len));
        pos_ += len;
        return s;
    }

    void ReadHeader() {
        Frame f(*this, "SerializedStreamHeader");
        if (bytes_.empty()) Fail(0, "empty stream, expected SerializedStreamHeader (0)");
        int rt = U8();
        if (rt != 0) Fail(0, "not an object-graph stream: expected SerializedStreamHeader (0), found byte " + std::to_string(rt));
        rootId_ = I32();
        I32();  // header id
        std::size_t at = pos_;
        // Declarators in one declaration are initialized from left to right, so major is read
        // before minor.
        std::int32_t major = I32(), minor = I32();
        if (major != 1 || minor != 0)
            Fail(at, "version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    }

    // Reads a primitive type code and validates it before the cast. Codes 17 and 18 are Null and
    // String in the format; neither has raw bytes that Primitive could read, so they are refused
    // where raw values follow.
    NrbfPrimitive PrimitiveType(bool forRawValue) {
        std::size_t at = pos_;
        int p = U8();
        bool ok = (p >= 1 && p <= 18 && p != 4);
        if (forRawValue && (p == 17 || p == 18)) ok = false;
        if (!ok) Fail(at, "invalid primitive type " + std::to_string(p));
        return static_cast<NrbfPrimitive>(p);
    }

    // Reads a value that has no record byte of its own; its type comes from the class metadata,
    // the array header or a MemberPrimitiveTyped record. TimeSpan and DateTime stay undivided
    // 64-bit numbers, and Decimal is kept as the text the stream holds.
    NrbfValue Primitive(NrbfPrimitive p) {
        switch (p) {
            case NrbfPrimitive::Boolean: return NrbfValue::Bool(U8() != 0);
            case NrbfPrimitive::Byte: return NrbfValue::Unsigned(p, U8());
            case NrbfPrimitive::SByte: return NrbfValue::Signed(p, Raw<std::int8_t>());
            case NrbfPrimitive::Int16: return NrbfValue::Signed(p, Raw<std::int16_t>());
            case NrbfPrimitive::Int32: return NrbfValue::Signed(p, Raw<std::int32_t>());
            case NrbfPrimitive::Int64:
            case NrbfPrimitive::TimeSpan:
            case NrbfPrimitive::DateTime: return NrbfValue::Signed(p, Raw<std::int64_t>());
            case NrbfPrimitive::UInt16: return NrbfValue::Unsigned(p, Raw<std::uint16_t>());
            case NrbfPrimitive::UInt32: return NrbfValue::Unsigned(p, Raw<std::uint32_t>());
            case NrbfPrimitive::UInt64: return NrbfValue::Unsigned(p, Raw<std::uint64_t>());
            case NrbfPrimitive::Single: return NrbfValue::Real(p, Raw<float>());
            case NrbfPrimitive::Double: return NrbfValue::Real(p, Raw<double>());
            case NrbfPrimitive::Decimal: return NrbfValue::Text(p, Lps());
            case NrbfPrimitive::Char: {
                std::size_t at = pos_;
                std::uint8_t lead = U8();
                // A Char is stored as UTF-8 with no length, so the lead byte tells how many bytes
                // to take: 0xC3 >> 5 is 6, hence 2 bytes; 0xE2 >> 4 is 0xE, hence 3. A
                // continuation byte such as 0x80 matches no pattern and gives 0.
                std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
                if (n == 0) Fail(at, "invalid UTF-8 lead byte " + std::to_string(lead) + " in a Char");
                // Steps back over the lead byte so that Need and substr cover the whole character.
                pos_ = at;
                Need(n);
                std::string s(bytes_.substr(pos_, n));
                pos_ += n;
                return NrbfValue::Text(p, std::move(s));
            }
            default: Fail(pos_, std::string("a raw value of type ") + NrbfPrimitiveName(p) + " cannot be read");
        }
    }

    // Reads the extra data that follows a type's kind byte. Kinds that reach the default case
    // carry none, so nothing is consumed for them.
    NrbfType TypeInfo(NrbfBinaryType kind) {
        NrbfType t = NrbfType::Of(kind);
        switch (kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: t.primitive = PrimitiveType(true); break;
            case NrbfBinaryType::SystemClass: t.className = Lps(); break;
            case NrbfBinaryType::Class: {
                t.className = Lps();
                // Saved in its own statement because I32 moves pos_ and the order in which call
                // arguments are evaluated is not fixed.
                std::size_t at = pos_;
                t.library = Library(I32(), at);
                break;
            }
            default: break;
        }
        return t;
    }

    NrbfBinaryType BinaryType() {
        std::size_t at = pos_;
        int b = U8();
        if (b > 7) Fail(at, "invalid member type " + std::to_string(b) + ", expected 0 to 7");
        return static_cast<NrbfBinaryType>(b);
    }

    // Looks the id up at once, with no fixup as for objects, so a BinaryLibrary record has to come
    // before the first record that names it.
    const std::string& Library(std::int32_t id, std::size_t at) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail(at, "library id " + std::to_string(id) + " was not declared by a BinaryLibrary record");
        return it->second;
    }

    // Library ids have a table of their own, so one may equal an object id without a clash.
    // Declaring the same library id twice is an error even when the names agree.
    void ReadLibrary(std::size_t at) {
        Frame f(*this, "BinaryLibrary");
        std::int32_t id = I32();
        std::string name = Lps();
        if (!libraries_.emplace(id, std::move(name)).second) Fail(at, "library id " + std::to_string(id) + " declared twice");
    }

    // Charges n members or elements against the limit for the whole graph. Callers do this before
    // they allocate, so a huge count fails without taking memory. used_ never exceeds maxValues_,
    // which keeps the subtraction from wrapping.
    void Budget(std::size_t n, std::size_t at) {
        if (n > maxValues_ - used_)
            Fail(at, std::to_string(n) + " values exceed the reader's limit of " + std::to_string(maxValues_) +
                         " for a stream of " + std::to_string(bytes_.size()) + " bytes");
        used_ += n;
    }

    // A string value copied into the graph (each reference to a string is a copy).
    NrbfValue StringValue(const std::string& s, std::size_t at) {
        // A reference of 5 bytes can repeat a string of any length, so each copy is charged in
        // full. With a stream of 1,000 bytes the copies may total 2 * 1,000 + 4,096 = 6,096 bytes.
        if (s.size() > maxTextBytes_ - textUsed_)
            Fail(at, "string copies exceed the reader's limit of " + std::to_string(maxTextBytes_) + " bytes");
        textUsed_ += s.size();
        return NrbfValue::String(s);
    }

    // The end of the record chain, enough to find a reference that stays unresolved.
    std::string ShortWhere() const {
        std::string s = frames_.empty() ? "" : frames_.back();
        if (frames_.size() > 1) s = frames_[frames_.size() - 2] + " > " + s;
        return s;
    }

    // Objects and strings share one id space, since a MemberReference does not say which of the
    // two it means. An id therefore has to be new to both tables.
    void Register(std::int32_t id, NrbfObject* o, std::size_t at) {
        if (objects_.count(id) || strings_.count(id)) Fail(at, "object id " + std::to_string(id) + " defined twice");
        objects_[id] = o;
    }

    // Counts the ReadClass and ReadArray calls in progress. They recurse through ValueRecord, so
    // this bounds the use of the call stack as well as the nesting. With maxDepth at 128, the
    // 129th nested record fails.
    struct Depth {
        Depth(Parser& p, std::size_t at) : p(p) {
            if (++p.depth_ > p.limits_.maxDepth)
                p.Fail(at, "records nested deeper than " + std::to_string(p.limits_.maxDepth));
        }
        ~Depth() { --p.depth_; }
        Parser& p;
    };

    // Reads a class record whose type byte has been consumed, then its member values. `nested` is
    // true when the record itself stands as a member or element, and false at top level; it is
    // handed on to NewClass.
    NrbfObject* ReadClass(int rt, std::size_t at, bool nested) {
        Depth depth(*this, at);
        Frame f(*this, NrbfRecordName(rt));
        auto rec = static_cast<NrbfRecord>(rt);
        std::int32_t id = I32();
        std::shared_ptr<const NrbfClassInfo> info;
        // This form carries no layout, just the id of an earlier record that did. Both objects
        // then share one NrbfClassInfo.
        if (rec == NrbfRecord::ClassWithId) {
            std::size_t metaAt = pos_;
            std::int32_t meta = I32();
            auto it = metadata_.find(meta);
            if (it == metadata_.end()) Fail(metaAt, "metadata id " + std::to_string(meta) + " names no earlier class record");
            info = it->second;
        } else {
            auto made = std::make_shared<NrbfClassInfo>();
            made->name = Lps();
            frames_.back() += " '" + Clip(made->name) + "'";
            std::int32_t count = Count("member count");
            // Each name takes at least its one-byte length prefix, so a count above the bytes left
            // cannot be honest. Testing it here keeps reserve from allocating for it.
            if (static_cast<std::size_t>(count) > bytes_.size() - pos_)
                Fail(pos_ - 4 /* the count just read */, std::to_string(count) + " members cannot fit in the rest of the stream");
            made->memberNames.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) made->memberNames.push_back(Lps());
            made->hasTypes = rec == NrbfRecord::ClassWithMembersAndTypes || rec == NrbfRecord::SystemClassWithMembersAndTypes;
            if (made->hasTypes) {
                std::vector<NrbfBinaryType> kinds;
                // The stream lists all the kind bytes first and the extra data for them
                // afterwards, so the two loops cannot be merged.
                for (std::int32_t i = 0; i < count; ++i) kinds.push_back(BinaryType());
                for (auto k : kinds) made->memberTypes.push_back(TypeInfo(k));
            }
            if (rec == NrbfRecord::ClassWithMembersAndTypes || rec == NrbfRecord::ClassWithMembers) {
                std::size_t libAt = pos_;
                made->library = Library(I32(), libAt);
            }
            info = made;
        }
        if (rec == NrbfRecord::ClassWithId) frames_.back() += " '" + Clip(info->name) + "'";
        frames_.back() += " (id " + std::to_string(id) + ")";
        // Entered before the members are read, so that a member nested in this object can already
        // use the layout through a ClassWithId. Records of that short form are not entered, so
        // their own ids cannot serve as metadata ids.
        if (rec != NrbfRecord::ClassWithId) metadata_[id] = info;

        // The count check above does not cover a ClassWithId, where 9 bytes can ask for as many
        // members as an earlier class had.
        Budget(info->memberNames.size(), at);
        NrbfObject& o = graph_.NewClass(info, nested);
        o.id = id;
        // Registered before its members, so a member that refers to this very object resolves at
        // once.
        Register(id, &o, at);
        for (std::size_t i = 0; i < info->memberNames.size(); ++i) {
            Frame m(*this, "member '" + Clip(info->memberNames[i]) + "'");
            NrbfValue* slot = &o.members[i];
            // Primitive members with a declared type are bare bytes. All others, and every member
            // of a class without types, start with a record byte.
            if (info->hasTypes && info->memberTypes[i].kind == NrbfBinaryType::Primitive)
                *slot = Primitive(info->memberTypes[i].primitive);
            else
                ValueRecord(slot, false);
        }
        return &o;
    }

    // Stores the string for later references and leaves it in lastString_ as well, where
    // ValueRecord picks it up without a lookup. At top level only the stored one matters.
    void ReadString(std::size_t at) {
        Frame f(*this, "BinaryObjectString");
        std::int32_t id = I32();
        std::string s = Lps();
        if (objects_.count(id) || strings_.count(id)) Fail(at, "object id " + std::to_string(id) + " defined twice");
        strings_[id] = s;
        lastString_ = std::move(s);
    }

    // Reads one value record into `slot`. A null run (allowed in arrays only) leaves the slot null
    // and returns how many elements it covers; everything else returns 0.
    std::size_t ValueRecord(NrbfValue* slot, bool inArray) {
        while (true) {
            std::size_t at = pos_;
            int rt = U8();
            switch (static_cast<NrbfRecord>(rt)) {
                // A library may be declared right before the value that needs it. It is not a
                // value itself, so the loop goes on to the next record and the slot is still to be
                // filled.
                case NrbfRecord::BinaryLibrary: ReadLibrary(at); continue;
                case NrbfRecord::ClassWithId:
                case NrbfRecord::SystemClassWithMembers:
                case NrbfRecord::ClassWithMembers:
                case NrbfRecord::SystemClassWithMembersAndTypes:
                case NrbfRecord::ClassWithMembersAndTypes: *slot = NrbfValue::Of(ReadClass(rt, at, true)); return 0;
                case NrbfRecord::BinaryObjectString: ReadString(at); *slot = StringValue(lastString_, at); return 0;
                case NrbfRecord::BinaryArray:
                case NrbfRecord::ArraySinglePrimitive:
                case NrbfRecord::ArraySingleObject:
                case NrbfRecord::ArraySingleString: *slot = NrbfValue::Of(ReadArray(rt, at)); return 0;
                case NrbfRecord::MemberPrimitiveTyped: {
                    Frame f(*this, "MemberPrimitiveTyped");
                    *slot = Primitive(PrimitiveType(true));
                    return 0;
                }
                case NrbfRecord::MemberReference: {
                    std::int32_t id = I32();
                    // Backward references are settled here. A forward one leaves the slot as it is
                    // and queues a fixup, which fails in Finish if the id never turns up.
                    if (auto o = objects_.find(id); o != objects_.end()) *slot = NrbfValue::Of(o->second);
                    else if (auto s = strings_.find(id); s != strings_.end()) *slot = StringValue(s->second, at);
                    else fixups_.push_back({slot, id, at, ShortWhere()});
                    return 0;
                }
                case NrbfRecord::ObjectNull: *slot = NrbfValue::Null(); return 0;
                case NrbfRecord::ObjectNullMultiple256:
                case NrbfRecord::ObjectNullMultiple: {
                    if (!inArray) Fail(at, "expected a member value record, found " + Describe(rt));
                    // The short form counts in one byte, the long one in 32 bits. A run of 0 must
                    // be refused, because ReadArray takes a return of 0 to mean one ordinary
                    // element.
                    std::size_t n = rt == 13 ? U8() : static_cast<std::size_t>(Count("null count"));
                    if (n == 0) Fail(at, "a null run of 0 elements");
                    *slot = NrbfValue::Null();
                    return n;
                }
                default:
                    Fail(at, std::string("expected a ") + (inArray ? "element" : "member value") + " record, found " + Describe(rt));
            }
        }
    }

    // Reads an array record in any of its four forms, then its elements. The header goes into `a`,
    // which is freed if a check throws; once the graph has adopted it, the code works through `o`,
    // as `a` is then empty.
    NrbfObject* ReadArray(int rt, std::size_t at) {
        Depth depth(*this, at);
        Frame f(*this, NrbfRecordName(rt));
        auto rec = static_cast<NrbfRecord>(rt);
        auto a = std::make_unique<NrbfObject>();
        a->kind = NrbfObject::Kind::Array;
        a->arrayRecord = rec;
        a->id = I32();
        frames_.back() += " (id " + std::to_string(a->id) + ")";
        std::size_t total = 0;
        if (rec == NrbfRecord::BinaryArray) {
            std::size_t shapeAt = pos_;
            int shape = U8();
            if (shape > 5) Fail(shapeAt, "invalid array shape " + std::to_string(shape) + ", expected 0 to 5");
            a->shape = static_cast<NrbfArrayShape>(shape);
            std::size_t rankAt = pos_;
            std::int32_t rank = I32();
            if (rank < 1 || rank > 32) Fail(rankAt, "rank " + std::to_string(rank) + ", expected 1 to 32");
            total = 1;
            for (std::int32_t r = 0; r < rank; ++r) {
                std::int32_t len = Count("array length");
                a->lengths.push_back(len);
                // Caps the product instead of letting it overflow. Under the default limit of
                // 16,777,216, lengths of 65,536 by 65,536 give 65,536 > 256 in the second round,
                // so total becomes 16,777,217 and is refused further down. A later length of 0
                // still brings it to 0, an empty array.
                if (len != 0 && total > limits_.maxValues / static_cast<std::size_t>(len)) total = limits_.maxValues + 1;
                else total *= static_cast<std::size_t>(len);
            }
            // Lower bounds exist only in the offset shapes, which the comparison expects to be the
            // last ones in the enum. They follow the complete list of lengths.
            if (a->shape >= NrbfArrayShape::SingleOffset)
                for (std::int32_t r = 0; r < rank; ++r) a->lowerBounds.push_back(I32());
            a->elementType = TypeInfo(BinaryType());
        } else {
            std::int32_t len = Count("array length");
            a->lengths.push_back(len);
            total = static_cast<std::size_t>(len);
            if (rec == NrbfRecord::ArraySinglePrimitive) a->elementType = NrbfType::Primitive(PrimitiveType(true));
            else if (rec == NrbfRecord::ArraySingleString) a->elementType = NrbfType::Of(NrbfBinaryType::String);
            else a->elementType = NrbfType::Of(NrbfBinaryType::Object);
        }
        bool raw = a->elementType.kind == NrbfBinaryType::Primitive;
        if (raw) {
            std::size_t each = MinimumSize(a->elementType.primitive);
            // Dividing the bytes left avoids a product that might overflow. Three Int32 values
            // with 10 bytes left fail, as 10 / 4 is 2. Arrays of value records skip this test,
            // because a null run covers many elements in a few bytes.
            if (total > (bytes_.size() - pos_) / each)
                Fail(at, std::to_string(total) + " elements of " + NrbfPrimitiveName(a->elementType.primitive) +
                             " cannot fit in the rest of the stream");
        }
        Budget(total, at);
        // Sized once, before the first element is read, because fixups keep pointers to the
        // elements.
        a->elements.resize(total);
        NrbfObject& o = graph_.Adopt(std::move(a));
        Register(o.id, &o, at);
        for (std::size_t i = 0; i < total;) {
            Frame e(*this, "element " + std::to_string(i));
            if (raw) {
                o.elements[i++] = Primitive(o.elementType.primitive);
                continue;
            }
            std::size_t runAt = pos_;
            std::size_t run = ValueRecord(&o.elements[i], true);
            // Subtracting keeps the test free of overflow. In an array of 10, a run of 3 that
            // starts at element 8 fails, since only 2 remain.
            if (run > total - i)
                Fail(runAt, "a run of " + std::to_string(run) + " nulls overflows the array of " + std::to_string(total));
            // A run assigns just its first slot; the others keep the default value that resize
            // gave them.
            i += run ? run : 1;
        }
        return &o;
    }

    // The fewest bytes one raw value can take. The default of 1 is exact for the one-byte types
    // and a lower bound for Char and for Decimal, whose length prefix alone is a byte.
    static std::size_t MinimumSize(NrbfPrimitive p) {
        switch (p) {
            case NrbfPrimitive::Int16:
            case NrbfPrimitive::UInt16: return 2;
            case NrbfPrimitive::Int32:
            case NrbfPrimitive::UInt32:
            case NrbfPrimitive::Single: return 4;
            case NrbfPrimitive::Int64:
            case NrbfPrimitive::UInt64:
            case NrbfPrimitive::Double:
            case NrbfPrimitive::TimeSpan:
            case NrbfPrimitive::DateTime: return 8;
            default: return 1;
        }
    }

    // Runs once the whole stream is read, when an id still absent from both tables is known to be
    // undefined. The slots must be filled before the graph is moved out.
    NrbfGraph Finish() {
        for (auto& f : fixups_) {
            if (auto o = objects_.find(f.id); o != objects_.end()) *f.slot = NrbfValue::Of(o->second);
            else if (auto s = strings_.find(f.id); s != strings_.end()) *f.slot = StringValue(s->second, f.offset);
            else throw NrbfError(f.offset, f.where, "MemberReference to object id " + std::to_string(f.id) + ", which the stream never defines");
        }
        // The root id was read in the header, before any object existed. Offset 1 in the errors is
        // where that id sits, right after the record byte.
        if (auto o = objects_.find(rootId_); o != objects_.end()) graph_.root = NrbfValue::Of(o->second);
        else if (auto s = strings_.find(rootId_); s != strings_.end()) graph_.root = StringValue(s->second, 1);
        else throw NrbfError(1, "SerializedStreamHeader", "root object id " + std::to_string(rootId_) + " is not in the stream");
        return std::move(graph_);
    }

    // A view of the caller's buffer, which has to stay alive and unchanged until Run returns.
    std::string_view bytes_;
    NrbfReader::Limits limits_;
    std::size_t pos_ = 0;
    // Room for small streams, where null runs can cover far more elements than there are bytes. A
    // stream of 100 bytes may hold 4,196 values.
    static constexpr std::size_t kSlack = 4096;
    std::size_t maxValues_;
    std::size_t maxTextBytes_;
    std::size_t used_ = 0;
    std::size_t textUsed_ = 0;
    int depth_ = 0;
    std::int32_t rootId_ = 0;
    NrbfGraph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Plain pointers to objects that graph_ holds; they are of use only during the parse.
    std::unordered_map<std::int32_t, NrbfObject*> objects_;
    std::unordered_map<std::int32_t, std::string> strings_;
    // Class layouts by the id of the object whose record spelled them out, not by class name.
    std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassInfo>> metadata_;
    std::vector<Fixup> fixups_;
    // Pushed and popped by Frame alone; ReadClass and ReadArray extend the last entry as they
    // learn the name and id.
    std::vector<std::string> frames_;
    std::string lastString_;
};

}  // namespace

NrbfGraph NrbfReader::Read(std::string_view bytes) { return Read(bytes, Limits{}); }

// Each call builds its own Parser, so calls share no state.
NrbfGraph NrbfReader::Read(std::string_view bytes, const Limits& limits) { return Parser(bytes, limits).Run(); }

}  // namespace engine
