// The object-graph format reader and writer: every record kind the platform serializer wrote into
// the probe fixture, hand-made records it never writes, precise errors, limits and write-read
// round trips.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

using namespace engine;

namespace {

// Tests the reader and writer of the object-graph format on a stored fixture and on streams put
// together byte by byte. Probe loads the fixture, and Bytes builds small streams whose error
// offsets can be counted by hand. Text turns a graph into a string so that two graphs can be
// compared after a write and a read, and ExpectError checks where and why a bad stream is refused.
// The later tests cover size and depth limits, truncated input and graphs the writer must reject.
std::string Probe() {
    // Binary mode keeps the bytes exactly as stored, which length prefixes and offsets depend on.
    // If the file cannot be opened the result is an empty string, which the reader reports as an
    // empty stream.
    std::ifstream in(std::string(RAGFALL_SOURCE_DIR) + "/tests/save/fixtures/probe.gd", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Little builder for hand-made streams.
struct Bytes {
    std::string s;
    Bytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Writes the low byte first. The cast to unsigned makes the shifts well defined for negative
    // values: -5 becomes fb ff ff ff.
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff));
        return *this;
    }
    // The length goes into a single byte, which is a complete prefix only up to 127. From 128 on
    // the top bit means that another length byte follows, so longer strings need their prefix
    // written by hand.
    Bytes& str(const std::string& t) {
        u8(static_cast<int>(t.size()));
        s += t;
        return *this;
    }
    // The header takes 17 bytes: the record kind, then root id, header id, major and minor version
    // at offsets 1, 5, 9 and 13. The first record after it therefore starts at offset 17, the base
    // for the offsets expected below.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, const std::string& name) { return u8(12).i32(id).str(name); }
    Bytes& end() { return u8(11); }
};

// A canonical text of a value, following references; cycles print as "@id".
std::string Text(const NrbfValue& v, std::set<const NrbfObject*>& seen) {
    switch (v.kind) {
        case NrbfValue::Kind::Null: return "null";
        case NrbfValue::Kind::String: return "\"" + v.text + "\"";
        case NrbfValue::Kind::Primitive: {
            std::string p = NrbfPrimitiveName(v.primitive);
            // Values carried as text, such as Decimal and Char, print that text. For the other
            // integer kinds u is tried first, and a zero there falls through to i.
            if (!v.text.empty()) return p + ":" + v.text;
            if (v.primitive == NrbfPrimitive::Single || v.primitive == NrbfPrimitive::Double)
                return p + ":" + std::to_string(v.d);
            if (v.u) return p + ":" + std::to_string(v.u);
            return p + ":" + std::to_string(v.i);
        }
        case NrbfValue::Kind::Object: break;
    }
    const NrbfObject& o = *v.object;
    // seen holds only the objects on the path from the root to here, so meeting one again means a
    // cycle, and stopping prevents endless recursion. Ids stay out of the text, so graphs that
    // differ only in numbering compare equal.
    if (!seen.insert(&o).second) return "@" + o.className();
    std::string out;
    if (o.isClass()) {
        out = o.className() + (o.inlineValue ? "(inline){" : "{");
        for (std::size_t i = 0; i < o.members.size(); ++i)
            out += o.info->memberNames[i] + "=" + Text(o.members[i], seen) + ",";
        out += "}";
    } else {
        out = "array" + std::to_string(static_cast<int>(o.shape)) + "[";
        for (auto l : o.lengths) out += std::to_string(l) + " ";
        for (auto b : o.lowerBounds) out += "lb" + std::to_string(b) + " ";
        out += "]{";
        for (const auto& e : o.elements) out += Text(e, seen) + ",";
        out += "}";
    }
    // Taking the object off the path lets one that is shared, but not part of a cycle, print in
    // full at each place that refers to it.
    seen.erase(&o);
    return out;
}

std::string Text(const NrbfGraph& g) {
    std::set<const NrbfObject*> seen;
    return Text(g.root, seen);
}

// Throws when the member is missing, so the test fails with the member's name instead of
// dereferencing a null pointer.
const NrbfValue& M(const NrbfObject& o, const char* name) {
    const NrbfValue* v = o.Member(name);
    if (!v) throw std::runtime_error(std::string("no member ") + name);
    return *v;
}

// The offset must match exactly, while record and problem only need to contain the given text. An
// exception of another type is not caught here and fails the calling test.
void ExpectError(const std::string& bytes, std::size_t offset, const std::string& record, const std::string& problem,
                 const NrbfReader::Limits& limits = {}) {
    try {
        NrbfReader::Read(bytes, limits);
        ADD_FAILURE() << "accepted; expected: " << problem;
    } catch (const NrbfError& e) {
        EXPECT_EQ(e.offset(), offset) << e.what();
        EXPECT_NE(e.record().find(record), std::string::npos) << e.what();
        EXPECT_NE(e.problem().find(problem), std::string::npos) << e.what();
    }
}

}  // namespace

TEST(StorageNrbfTest, ReadsEveryRecordKindOfTheProbe) {
    NrbfGraph g = NrbfReader::Read(Probe());
    ASSERT_TRUE(g.root.isObject());
    const NrbfObject& n = *g.root.object;
    EXPECT_EQ(n.className(), "Probe.Node");
    EXPECT_EQ(n.info->library, "SaveTool, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(M(n, "name").text, "shared text");
    EXPECT_EQ(M(n, "next").object, &n);  // a reference to the object being read
    EXPECT_TRUE(M(n, "boxed").is(NrbfPrimitive::Int32));
    EXPECT_EQ(M(n, "boxed").i, 42);

    const NrbfObject& items = *M(n, "items").object;
    EXPECT_EQ(items.arrayRecord, NrbfRecord::ArraySingleObject);
    // An integer and a string, 3 nulls, an object and a string, 300 nulls, a Boolean and a final
    // null: 2 + 3 + 2 + 300 + 1 + 1 = 309. Null runs are expanded on reading, so an index here is
    // the element's place in the array.
    ASSERT_EQ(items.elements.size(), 309u);
    EXPECT_EQ(items.elements[0].i, 7);
    EXPECT_EQ(items.elements[1].text, "shared text");  // a string by reference
    for (int i = 2; i <= 4; ++i) EXPECT_TRUE(items.elements[i].isNull()) << i;  // ObjectNullMultiple256
    const NrbfObject& second = *items.elements[5].object;
    EXPECT_EQ(second.info, n.info);  // ClassWithId shares the first record's metadata
    EXPECT_EQ(M(second, "name").text, "second");
    EXPECT_DOUBLE_EQ(M(second, "d").d, -0.5);
    EXPECT_EQ(items.elements[6].text, "π ≈ 3.14");
    for (int i = 7; i <= 306; ++i) ASSERT_TRUE(items.elements[i].isNull()) << i;  // ObjectNullMultiple
    EXPECT_TRUE(items.elements[307].is(NrbfPrimitive::Boolean));
    EXPECT_TRUE(items.elements[308].isNull());

    const NrbfObject& texts = *M(n, "texts").object;
    EXPECT_EQ(texts.arrayRecord, NrbfRecord::ArraySingleString);
    std::set<const NrbfObject*> seen;
    EXPECT_EQ(Text(M(n, "texts"), seen), "array0[4 ]{\"a\",null,\"shared text\",\"\",}");

    const NrbfObject& grid = *M(n, "grid").object;
    EXPECT_EQ(grid.shape, NrbfArrayShape::Rectangular);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    // All dimensions share one flat vector with the last index moving fastest: in this 2 by 3
    // grid, row 1, column 0 is at 1 * 3 + 0 = 3 and holds 4.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(grid.elements[i].i, i + 1);

    const NrbfObject& jagged = *M(n, "jagged").object;
    EXPECT_EQ(jagged.elementType.kind, NrbfBinaryType::PrimitiveArray);
    ASSERT_EQ(jagged.elements.size(), 3u);
    EXPECT_EQ(jagged.elements[0].object->elements[0].i, 1);
    EXPECT_TRUE(jagged.elements[1].isNull());
    EXPECT_EQ(jagged.elements[2].object->elements[1].i, 3);

    const NrbfObject& offset = *M(n, "offset").object;
    EXPECT_EQ(offset.shape, NrbfArrayShape::SingleOffset);
    EXPECT_EQ(offset.lowerBounds, std::vector<std::int32_t>{5});
    // elements counts from zero whatever the lower bound is, so elements[2] is the array's own
    // index 5 + 2 = 7.
    EXPECT_EQ(offset.elements[2].i, 70);

    const NrbfObject& pt = *M(n, "pt").object;
    EXPECT_TRUE(pt.inlineValue);
    // A value type stored inside its owner carries a negative id, which keeps it apart from
    // objects that references can name.
    EXPECT_LT(pt.id, 0);
    EXPECT_EQ(M(pt, "y").i, -4);
    const NrbfObject& pts = *M(n, "pts").object;
    EXPECT_EQ(pts.elementType, NrbfType::Class("Probe.Point", n.info->library));
    EXPECT_EQ(M(*pts.elements[1].object, "x").i, 5);

    const NrbfObject& list = *M(n, "list").object;
    EXPECT_EQ(list.className().rfind("System.Collections.Generic.List`1", 0), 0u);
    EXPECT_TRUE(list.info->library.empty());  // a system class
    // The list is stored as its fields: _size counts the entries in use, while _items is the
    // backing array and may be longer.
    EXPECT_EQ(M(list, "_size").i, 3);
    EXPECT_EQ(M(list, "_items").object->elements[2].i, 30);

    EXPECT_DOUBLE_EQ(M(n, "d").d, 1.25);
    EXPECT_FLOAT_EQ(static_cast<float>(M(n, "f").d), -2.5f);
    EXPECT_EQ(M(n, "l").i, -9000000000LL);
    // This value is above the signed 64-bit maximum of about 9.22e18, so it has to be read from u.
    EXPECT_EQ(M(n, "ul").u, 18000000000000000000ULL);
    EXPECT_EQ(M(n, "ui").u, 4000000000U);
    EXPECT_EQ(M(n, "s").i, -1234);
    EXPECT_EQ(M(n, "us").u, 65000u);
    EXPECT_EQ(M(n, "b").u, 200u);
    EXPECT_EQ(M(n, "sb").i, -100);
    EXPECT_EQ(M(n, "c").text, "é");
    EXPECT_EQ(M(n, "m").text, "123.456");
    // 2024-03-07 14:05:09 UTC: 100 ns ticks from year 1, with the UTC kind in the top bits.
    EXPECT_EQ(M(n, "t").i, 638454171090000000LL | (1LL << 62));
    // In units of 100 ns, 900000000 is 90 seconds.
    EXPECT_EQ(M(n, "span").i, 900000000LL);
    EXPECT_EQ(M(n, "flag").i, 1);
}

TEST(StorageNrbfTest, WrittenGraphsReadBackTheSame) {
    NrbfGraph probe = NrbfReader::Read(Probe());
    std::string again = NrbfWriter::Write(probe);
    // The comparison is by text, since the writer need not reproduce the fixture's bytes. Its own
    // output, however, must come out byte for byte the same when read and written again, as the
    // next check requires.
    EXPECT_EQ(Text(NrbfReader::Read(again)), Text(probe));
    EXPECT_EQ(NrbfWriter::Write(NrbfReader::Read(again)), again);
}

TEST(StorageNrbfTest, NullRunsUseTheShortestRecords) {
    NrbfGraph g;
    std::vector<NrbfValue> e;
    // The string after each run keeps neighbouring runs from merging into one. The five runs give
    // 1 + 2 + 255 + 256 + 1000 nulls and 5 strings, 1519 elements in all.
    auto run = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) e.push_back(NrbfValue::Null());
        e.push_back(NrbfValue::String("x"));
    };
    run(1), run(2), run(255), run(256), run(1000);
    g.root = NrbfValue::Of(&g.NewArray(NrbfType::Of(NrbfBinaryType::Object), e));
    std::string bytes = NrbfWriter::Write(g);
    EXPECT_NE(bytes.find(std::string("\x10\x01\0\0\0", 5)), std::string::npos);  // ArraySingleObject id 1
    // The trailing 06 begins the string record that follows, so the match proves that the whole
    // run was written as this one record. A count of up to 255 fits the one-byte form; 256 needs
    // the four-byte count, low byte first: 00 01 00 00.
    EXPECT_NE(bytes.find("\x0a\x06"), std::string::npos);                        // one null
    EXPECT_NE(bytes.find("\x0d\x02\x06"), std::string::npos);                    // two
    EXPECT_NE(bytes.find("\x0d\xff\x06"), std::string::npos);                    // 255
    EXPECT_NE(bytes.find(std::string("\x0e\x00\x01\0\0\x06", 6)), std::string::npos);  // 256
    NrbfGraph back = NrbfReader::Read(bytes);
    EXPECT_EQ(Text(back), Text(g));
    EXPECT_EQ(back.root.object->elements.size(), e.size());
}

TEST(StorageNrbfTest, ReadsRecordsWithoutMemberTypes) {
    // ClassWithMembers and SystemClassWithMembers carry no member types: every value is a record.
    Bytes b;
    b.header().library(2, "Other.Lib, Version=2.0.0.0");
    // No type bytes follow the four member names; the library id comes directly after them.
    b.u8(3).i32(1).str("A.Thing").i32(4).str("n").str("label").str("other").str("none").i32(2);
    b.u8(8).u8(8).i32(-5);                      // n: MemberPrimitiveTyped Int32
    b.u8(6).i32(3).str("hello");                // label
    b.u8(9).i32(4);                             // other: forward reference
    b.u8(10);                                   // none
    // A system class has no library id after its member names. This record supplies object 4,
    // which the member "other" already named, so a reference has to be resolved after its target
    // has been read.
    b.u8(2).i32(4).str("System.Version").i32(1).str("_Major");
    b.u8(8).u8(8).i32(7);
    b.end();
    NrbfGraph g = NrbfReader::Read(b.s);
    const NrbfObject& a = *g.root.object;
    EXPECT_FALSE(a.info->hasTypes);
    EXPECT_EQ(a.info->library, "Other.Lib, Version=2.0.0.0");
    EXPECT_EQ(M(a, "n").i, -5);
    EXPECT_EQ(M(a, "label").text, "hello");
    EXPECT_EQ(M(*M(a, "other").object, "_Major").i, 7);
    EXPECT_TRUE(M(a, "none").isNull());
    // And the writer keeps them typeless.
    EXPECT_EQ(Text(NrbfReader::Read(NrbfWriter::Write(g))), Text(g));
}

TEST(StorageNrbfTest, ARootStringAndBackwardReferences) {
    Bytes s;
    // The root may be a plain string; what matters is that its id, 5, equals the root id in the
    // header.
    s.header(5).u8(6).i32(5).str("just text").end();
    NrbfGraph g = NrbfReader::Read(s.s);
    EXPECT_EQ(g.root.text, "just text");

    Bytes b;
    b.header(1).u8(6).i32(2).str("early");  // defined before the record that refers to it
    // An array of three strings: a reference to id 2, a null, and the same reference again. Both
    // references yield the text itself, so "early" prints twice.
    b.u8(17).i32(1).i32(3).u8(9).i32(2).u8(10).u8(9).i32(2).end();
    NrbfGraph r = NrbfReader::Read(b.s);
    EXPECT_EQ(Text(r), "array0[3 ]{\"early\",null,\"early\",}");
}

TEST(StorageNrbfTest, BadStreamsAreReportedPrecisely) {
    // Writes class C with the single member m. Member type 0, a primitive, takes one more byte
    // that names the primitive, here 8 for Int32, which moves the library id to offset 32.
    auto cls = [](Bytes& b, std::int32_t lib, int memberType) {
        b.u8(5).i32(1).str("C").i32(1).str("m").u8(memberType);
        if (memberType == 0) b.u8(8);
        b.i32(lib);
    };
    {
        ExpectError("", 0, "SerializedStreamHeader", "empty stream");
        ExpectError("\x07", 0, "SerializedStreamHeader", "not an object-graph stream");
        Bytes b;
        b.u8(0).i32(1).i32(-1).i32(2).i32(0);
        ExpectError(b.s, 9, "SerializedStreamHeader", "version 2.0, expected 1.0");
    }
    {
        Bytes b;
        b.header();
        cls(b, 7, 0);
        ExpectError(b.s, 32, "ClassWithMembersAndTypes 'C'", "library id 7 was not declared");
    }
    {
        Bytes b;
        b.header().library(2, "L");
        b.u8(5).i32(1).str("C").i32(1).str("m").u8(9);
        ExpectError(b.s, 37, "ClassWithMembersAndTypes 'C'", "invalid member type 9, expected 0 to 7");
    }
    {
        Bytes b;
        b.header().u8(7).i32(1).u8(0).i32(0);
        ExpectError(b.s, 23, "BinaryArray (id 1)", "rank 0, expected 1 to 32");
    }
    {
        Bytes b;
        b.header().u8(16).i32(1).i32(3).u8(13).u8(5).end();
        // The array header takes 9 bytes, 17 to 25, so the run starts at 26. The error points at
        // the start of the offending record, not at its count.
        ExpectError(b.s, 26, "ArraySingleObject (id 1) > element 0", "a run of 5 nulls overflows the array of 3");
    }
    {
        Bytes b;
        b.header().u8(17).i32(1).i32(2).u8(6).i32(1).str("x");
        ExpectError(b.s, 26, "ArraySingleString (id 1) > element 0", "object id 1 defined twice");
    }
    {
        Bytes b;
        b.header().u8(1).i32(1).i32(9);
        ExpectError(b.s, 22, "ClassWithId", "metadata id 9 names no earlier class record");
    }
    {
        Bytes b;
        b.header().library(2, "L");
        b.u8(5).i32(1).str("C").i32(1).str("m").u8(2).i32(2).u8(13).u8(2);
        // The member is declared as Object in the byte at 37, and the library id fills 38 to 41. A
        // run of nulls makes sense only among array elements, so the record at 42 is refused even
        // though it starts with a known kind.
        ExpectError(b.s, 42, "member 'm'", "expected a member value record, found ObjectNullMultiple256");
    }
    {
        Bytes b;
        b.header().u8(15).i32(1).i32(1000).u8(8).i32(1);
        // 1000 elements of 4 bytes need 4000 bytes, but only 4 remain. The claimed length is
        // checked against the remaining stream, and the error points at the array record itself.
        ExpectError(b.s, 17, "ArraySinglePrimitive (id 1)", "1000 elements of Int32 cannot fit");
    }
    {
        Bytes b;
        b.header(3).u8(16).i32(1).i32(1).u8(10).end();
        ExpectError(b.s, 1, "SerializedStreamHeader", "root object id 3 is not in the stream");
    }
    {
        Bytes b;
        b.header().u8(16).i32(1).i32(1).u8(9).i32(42).end();
        ExpectError(b.s, 26, "ArraySingleObject (id 1) > element 0", "MemberReference to object id 42");
    }
}

TEST(StorageNrbfTest, LimitsStopHugeAndDeepGraphs) {
    {
        // Ten bytes of null runs would otherwise ask for a billion elements.
        Bytes b;
        b.header().u8(16).i32(1).i32(1 << 30).u8(14).i32(1 << 30).end();
        ExpectError(b.s, 17, "ArraySingleObject (id 1)", "values exceed the reader's limit");
    }
    {
        Bytes b;
        // Three dimensions of 2^20 make 2^60 elements. The low 32 bits of that product are zero,
        // so a count kept in 32 bits would look like an empty array and slip past the limit.
        b.header().u8(7).i32(1).u8(2).i32(3).i32(1 << 20).i32(1 << 20).i32(1 << 20).u8(2);
        ExpectError(b.s, 17, "BinaryArray (id 1)", "values exceed the reader's limit");
    }
    {
        // A 32-byte stream whose null run asks for 16 million elements: the value budget follows the
        // stream's size, so nothing near that is allocated.
        Bytes b;
        b.header().u8(16).i32(1).i32(1 << 24).u8(14).i32(1 << 24).end();
        ExpectError(b.s, 17, "ArraySingleObject (id 1)", "values exceed the reader's limit of 4128 for a stream of 32 bytes");
    }
    {
        // One string of 10 kB referenced a thousand times would copy 10 MB into the graph.
        Bytes b;
        b.header().u8(16).i32(1).i32(1001).u8(6).i32(2);
        // A two-byte length prefix: 10000 = 78 * 128 + 16, so the first byte is 16 with the top
        // bit set (0x90) and the second is 78.
        b.u8(0x80 | (10000 & 0x7f)).u8(10000 >> 7);
        b.s += std::string(10000, 'x');
        for (int i = 0; i < 1000; ++i) b.u8(9).i32(2);
        b.end();
        try {
            NrbfReader::Read(b.s);
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_NE(e.problem().find("string copies exceed the reader's limit"), std::string::npos) << e.what();
        }
    }
    {
        // Value types nested 200 deep.
        Bytes b;
        b.header().library(2, "L");
        b.u8(5).i32(1).str("C").i32(1).str("m").u8(2).i32(2);
        // Each round adds a record that is the value of member m in the record before it, reusing
        // the class described by id 1. The ids run from -2 downwards and never repeat, so nesting
        // depth is the rule that gets broken.
        for (int i = 0; i < 200; ++i) b.u8(1).i32(-2 - i).i32(1);
        NrbfReader::Limits limits;
        // Set explicitly, so that the number in the expected message does not depend on the
        // default.
        limits.maxDepth = 128;
        try {
            NrbfReader::Read(b.s, limits);
            ADD_FAILURE() << "accepted";
        } catch (const NrbfError& e) {
            EXPECT_NE(e.problem().find("records nested deeper than 128"), std::string::npos) << e.what();
        }
    }
}

TEST(StorageNrbfTest, EveryTruncationOfTheProbeIsAnError) {
    const std::string bytes = Probe();
    // The prefixes run from empty to one byte short of the whole, so a stream that lacks only its
    // last byte must be refused too.
    for (std::size_t k = 0; k < bytes.size(); ++k) EXPECT_THROW(NrbfReader::Read(bytes.substr(0, k)), NrbfError) << k;
}

TEST(StorageNrbfTest, TheWriterRejectsValuesThatDoNotFitTheirTypes) {
    auto info = std::make_shared<NrbfClassInfo>();
    info->name = "C";
    info->library = "L";
    info->memberNames = {"m"};
    info->memberTypes = {NrbfType::Primitive(NrbfPrimitive::Int32)};
    NrbfGraph g;
    NrbfObject& o = g.NewClass(info);
    // The class declares m as Int32, so the mismatch shows only when the graph is written. The
    // writer reports it as std::invalid_argument, whereas the reader's errors are NrbfError.
    o.members[0] = NrbfValue::String("not a number");
    g.root = NrbfValue::Of(&o);
    EXPECT_THROW(NrbfWriter::Write(g), std::invalid_argument);
    // The same graph is used again: a refused write must leave it fit to be corrected and written.
    o.members[0] = NrbfValue::Int32(3);
    EXPECT_EQ(M(*NrbfReader::Read(NrbfWriter::Write(g)).root.object, "m").i, 3);
    NrbfGraph empty;
    EXPECT_THROW(NrbfWriter::Write(empty), std::invalid_argument);
    // A value may only point at an object of its own graph (the writer numbers objects by their place in it).
    auto holder = std::make_shared<NrbfClassInfo>(*info);
    // The class info is copied and its member type widened to Object, so an array fits the
    // declared type and the write can fail only because the array belongs to another graph.
    holder->memberTypes = {NrbfType::Of(NrbfBinaryType::Object)};
    NrbfGraph foreign, other;
    NrbfObject& h = other.NewClass(holder);
    h.members[0] = NrbfValue::Of(&foreign.NewArray(NrbfType::Primitive(NrbfPrimitive::Int32), 2));
    other.root = NrbfValue::Of(&h);
    EXPECT_THROW(NrbfWriter::Write(other), std::invalid_argument);
}
