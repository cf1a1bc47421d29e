/*
 * Checks the NRBF reader and writer against a stored record, probe.dat, and against each other. An
 * NrbfClass describes the members a record may have, an NrbfObject holds their values, the writer
 * turns the object into bytes and the reader turns bytes back under that description. The fixture
 * tests pin the exact bytes, the strict tests edit the record and expect a particular error, and
 * the remaining tests use edge values and random damage.
 */
#include "engine/storage/NrbfReader.h"
#include "engine/storage/NrbfWriter.h"

#include "tests/storage/TempDir.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using eng::NrbfClass;
using eng::NrbfLimits;
using eng::NrbfObject;
using eng::NrbfReader;
using eng::NrbfType;
using eng::NrbfWriter;

// The full name as it stands in the record. The reader is given only the part before the first
// comma.
constexpr std::string_view kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Mirrors the probe class of the record tool (tools/nrbf).
const NrbfClass kInner{"Probe+Inner", {"Inner"}, {{"label", NrbfType::String}, {"flag", NrbfType::Boolean}}};
// The same class without the short alias, to show that "Inner" is accepted only where the
// description lists it.
const NrbfClass kInnerNoAlias{"Probe+Inner", {}, {{"label", NrbfType::String}, {"flag", NrbfType::Boolean}}};
// Three members keep the address of inner, so it must outlive the returned class. The two inner
// classes are therefore globals defined above the probes: objects of one source file are built in
// order of definition.
NrbfClass ProbeClass(const NrbfClass& inner) {
    return NrbfClass{"Probe",
                     {},
                     {{"title", NrbfType::String},
                      {"ratio", NrbfType::Double},
                      {"missing", NrbfType::String},
                      {"first", NrbfType::Object, &inner},
                      {"count", NrbfType::Int32},
                      {"second", NrbfType::Object, &inner},
                      {"none", NrbfType::Object, &inner},
                      {"tail", NrbfType::String}}};
}
const NrbfClass kProbe = ProbeClass(kInner);
const NrbfClass kProbeStrict = ProbeClass(kInnerNoAlias);

// Members left unset matter too: "missing" stays without text, "none" without an object, and the
// flag of "second" keeps its default.
NrbfObject ExpectedProbe() {
    NrbfObject probe(kProbe);
    probe.SetString("title", "Mindloom \xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\xa0");
    probe.Set("ratio", -1.0 / 3.0);
    probe.Set("count", std::int32_t{86});
    NrbfObject* first = probe.MakeNested("first");
    // Lengths are stored seven bits to a byte, so 200 needs two bytes (0xc8 0x01) and covers the
    // multi-byte case.
    first->SetString("label", std::string(200, 'x'));
    first->Set("flag", true);
    probe.MakeNested("second")->SetString("label", "");
    probe.SetString("tail", "end");
    return probe;
}

// By default reads with the alias-aware class and the reader's own limits; a test overrides just
// what it is about.
std::optional<NrbfObject> ReadProbe(std::string_view bytes, std::string* error = nullptr,
                                    const NrbfClass& cls = kProbe, const NrbfLimits& limits = {}) {
    return NrbfReader::Read(bytes, cls, "Assembly-CSharp", error, limits);
}

// Replaces the first (or every) occurrence; an absent pattern fails the test.
std::string Edit(std::string bytes, std::string_view from, std::string_view to, bool all = false) {
    std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "pattern not in the record";
    while (at != std::string::npos) {
        bytes.replace(at, from.size(), to);
        if (!all)
            break;
        // Goes on behind the inserted text, so a replacement that contains the pattern is not
        // replaced again.
        at = bytes.find(from, at + to.size());
    }
    return bytes;
}

// Takes ints so that zero bytes and values above 127 can be listed directly; a string literal
// would be cut at its first zero.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(NrbfFixture, ReadsAndWritesTheFormattersBytes) {
    std::string fixture = testutil::Fixture("probe.dat");
    ASSERT_FALSE(fixture.empty());
    std::string error;
    std::optional<NrbfObject> read = ReadProbe(fixture, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(*read == ExpectedProbe());
    EXPECT_EQ(read->Nested("none"), nullptr);
    EXPECT_EQ(read->GetString("missing"), std::nullopt);
    // A round trip alone would miss a mistake that reader and writer share. Equality with the
    // stored bytes also fixes the order of records and the numbering of ids.
    std::string written = NrbfWriter::Write(ExpectedProbe(), kLibrary);
    EXPECT_EQ(written, fixture);
}

TEST(NrbfFixture, AcceptsNamesOtherWritersUse) {
    std::string fixture = testutil::Fixture("probe.dat");
    // The length byte must change with the name. The full name has 70 characters, below 128, so
    // its prefix is one byte; 0x0f is the 15 of the short name. The new literal is split because
    // the hex escape would otherwise swallow the "A" as another digit.
    std::string shortLibrary = Edit(fixture, std::string(1, char(kLibrary.size())) + std::string(kLibrary),
                                    "\x0f"
                                    "Assembly-CSharp");
    EXPECT_TRUE(ReadProbe(shortLibrary));
    // The class is named in the root's member types as well as in its own record, so all
    // occurrences change together. 0x0b and 0x05 are the two name lengths, 11 and 5.
    std::string shortInner = Edit(fixture, "\x0bProbe+Inner", "\x05Inner", true);
    std::string error;
    std::optional<NrbfObject> read = ReadProbe(shortInner, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(*read == ExpectedProbe());
    EXPECT_FALSE(ReadProbe(shortInner, nullptr, kProbeStrict));
}

TEST(NrbfStrict, RejectsEveryDeparture) {
    const std::string f = testutil::Fixture("probe.dat");
    // Marks the start of the root's class record: its type byte, then object id 1 as a
    // little-endian 32-bit number.
    const std::string kRootIds = B({0x05, 0x01, 0, 0, 0});
    struct Case {
        const char* name;
        // A part of the expected message. Without it a case could pass because the record was
        // refused for some unrelated reason.
        const char* why;
        std::string bytes;
        NrbfLimits limits = {};
    };
    // The header is 17 bytes: a type byte and four little-endian 32-bit numbers. The root id
    // starts at offset 1 and the major version at offset 9, so changing the low byte is enough.
    std::string wrongVersion = f;
    wrongVersion[9] = 2;
    std::string wrongRoot = f;
    wrongRoot[1] = 9;
    // In the fixture the title has id 3, "first" is object 4 and "second" is object 5. The bytes
    // 1, 5, 0, 0, 0, 4, 0, 0, 0 say that object 5 reuses the class described by object 4, so
    // changing either number breaks a different rule. The title's length byte 0x13 is its 19 UTF-8
    // bytes; ff ff ff ff 07 in its place decodes to 2147483647 and must be refused as too long.
    const Case cases[] = {
        {"empty", "end of data", ""},
        {"only the header", "end of data", f.substr(0, 17)},
        {"format version 2", "format version", wrongVersion},
        {"root id of no record", "unexpected object id", wrongRoot},
        {"trailing byte", "trailing bytes", f + std::string(1, '\0')},
        {"trailing record", "trailing bytes", f + "\x0b"},
        {"no end record", "end of data", f.substr(0, f.size() - 1)},
        {"unknown library", "unknown library", Edit(f, "Assembly-CSharp", "Assembly-CSharX")},
        {"second library instead of the root", "root must be",
         Edit(f, kRootIds, B({0x0c, 0x07, 0, 0, 0, 0x01, 'x'}) + kRootIds)},
        {"null root", "root must be", Edit(f, kRootIds, B({0x0a}))},
        {"other root class", "unexpected class", Edit(f, "\x05Probe", "\x05Prxbe")},
        {"unknown member", "unknown member", Edit(f, "\x05title", "\x05titlf")},
        {"member listed twice", "listed twice", Edit(f, "\x05ratio", "\x05title")},
        {"member count past the end", "member count",
         Edit(f, "Probe" + B({8, 0, 0, 0}), "Probe" + B({0xff, 0xff, 0xff, 0x7f}))},
        {"member of another primitive type", "another type",
         Edit(f, B({1, 0, 1, 4, 0, 4, 4, 1, 6}), B({1, 0, 1, 4, 0, 4, 4, 1, 11}))},
        {"member of another kind", "is not text",
         Edit(f, B({1, 0, 1, 4, 0, 4, 4, 1, 6}), B({0, 0, 1, 4, 0, 4, 4, 1, 6}))},
        {"nested member of another class", "has class", Edit(f, "\x0bProbe+Inner", "\x0bProbe+Outer")},
        {"boolean of 2", "not 0 or 1",
         Edit(f, std::string(200, 'x') + B({1}), std::string(200, 'x') + B({2}))},
        {"text id used twice", "used twice", Edit(f, B({6, 7, 0, 0, 0}), B({6, 3, 0, 0, 0}))},
        {"reference back to the root", "refers to a used id",
         Edit(f, B({9, 4, 0, 0, 0}), B({9, 1, 0, 0, 0}))},
        {"two references to one object", "refers to a used id",
         Edit(f, B({9, 5, 0, 0, 0}), B({9, 4, 0, 0, 0}))},
        {"reference to an id of a text", "used twice", Edit(f, B({9, 5, 0, 0, 0}), B({9, 6, 0, 0, 0}))},
        {"object nothing refers to", "nothing refers to",
         Edit(f, B({1, 5, 0, 0, 0, 4, 0, 0, 0}), B({1, 9, 0, 0, 0, 4, 0, 0, 0}))},
        {"class-with-id of no class", "no earlier record",
         Edit(f, B({1, 5, 0, 0, 0, 4, 0, 0, 0}), B({1, 5, 0, 0, 0, 3, 0, 0, 0}))},
        {"referenced object missing", "record of a referenced object",
         Edit(f, B({1, 5, 0, 0, 0, 4, 0, 0, 0}), "")},
        {"text length of six groups", "bad text length",
         Edit(f, B({3, 0, 0, 0, 0x13}), B({3, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x7f}))},
        {"huge text length", "too long",
         Edit(f, B({3, 0, 0, 0, 0x13}), B({3, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07}))},
        {"text that is not UTF-8", "not UTF-8", Edit(f, "\xc3\xa9t", "\xff\xa9t")},
        {"text over the limit", "too long", f, NrbfLimits{1024, 199, 256}},
        {"name over the limit", "too long", f, NrbfLimits{16, 1024, 256}},
        {"too many objects", "too many objects", f, NrbfLimits{1024, 1024, 4}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadProbe(c.bytes, &error, kProbe, c.limits)) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
    // Limits are inclusive: the 200-byte label passes at 200 and fails at 199 above. This also
    // shows that the untouched record was refused there for its limits alone.
    EXPECT_TRUE(ReadProbe(f, nullptr, kProbe, NrbfLimits{1024, 200, 8}));
}

const NrbfClass kLeaf{"Leaf", {}, {{"when", NrbfType::Int64}, {"name", NrbfType::String}}};
// Has a member of each type these tests use. It keeps the address of kLeaf, which therefore has to
// be defined first.
const NrbfClass kEdge{"Edge",
                      {},
                      {{"b", NrbfType::Boolean},
                       {"i", NrbfType::Int32},
                       {"l", NrbfType::Int64},
                       {"f", NrbfType::Single},
                       {"d", NrbfType::Double},
                       {"s", NrbfType::String},
                       {"leaf", NrbfType::Object, &kLeaf}}};

// Copies the bits instead of converting the number, so a NaN with a chosen payload can be built.
float FloatBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(NrbfRoundTrip, KeepsEveryValueExactly) {
    using L = std::numeric_limits<std::int64_t>;
    using I = std::numeric_limits<std::int32_t>;
    struct Case {
        bool b;
        std::int32_t i;
        std::int64_t l;
        float f;
        double d;
        std::optional<std::string> s;
        bool leaf;
    };
    // Text lengths sit around the prefix sizes: 127 is the longest with one byte, and 65536 needs
    // three, as two reach only 16383. Absent text and empty text are separate cases, and 1 << 40
    // does not fit in 32 bits.
    const Case cases[] = {
        {false, 0, 0, 0.0f, 0.0, std::nullopt, false},
        {true, I::max(), L::max(), -0.0f, -0.0, "", true},
        {true, I::min(), L::min(), std::numeric_limits<float>::denorm_min(),
         std::numeric_limits<double>::max(), std::string(64 * 1024, 'z'), true},
        {false, -1, -1, FloatBits(0x7fc12345), std::numeric_limits<double>::quiet_NaN(),
         "\xf0\x9f\xa7\xa0\n\"", true},
        {true, 128, 1ll << 40, std::numeric_limits<float>::infinity(),
         -std::numeric_limits<double>::infinity(), std::string(127, 'a'), false},
    };
    for (const Case& c : cases) {
        NrbfObject obj(kEdge);
        obj.Set("b", c.b);
        obj.Set("i", c.i);
        obj.Set("l", c.l);
        obj.Set("f", c.f);
        obj.Set("d", c.d);
        obj.SetString("s", c.s);
        if (c.leaf) {
            NrbfObject* leaf = obj.MakeNested("leaf");
            leaf->Set("when", c.l);
            leaf->SetString("name", c.s);
        }
        std::string bytes = NrbfWriter::Write(obj, "Lib");
        std::string error;
        std::optional<NrbfObject> back = NrbfReader::Read(bytes, kEdge, "Lib", &error);
        ASSERT_TRUE(back) << error;
        // One case holds NaNs, which never equal themselves as plain numbers, so the object
        // comparison has to treat them as the same value.
        EXPECT_TRUE(*back == obj) << "case i=" << c.i;
        // Comparing the bytes as well catches what object equality might let through, such as a
        // lost sign of zero or a changed NaN payload.
        EXPECT_EQ(NrbfWriter::Write(*back, "Lib"), bytes);
    }
}

TEST(NrbfRoundTrip, MatchesMembersByName) {
    // The same class with its members declared in another order still reads.
    const NrbfClass reordered{"Leaf", {}, {{"name", NrbfType::String}, {"when", NrbfType::Int64}}};
    NrbfObject obj(reordered);
    obj.Set("when", std::int64_t{42});
    obj.SetString("name", "n");
    // The record lists "name" before "when" and kLeaf the other way round, so a reader that went
    // by position would mix up text and number.
    std::optional<NrbfObject> back = NrbfReader::Read(NrbfWriter::Write(obj, "Lib"), kLeaf, "Lib");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Get<std::int64_t>("when", 0), 42);
    EXPECT_EQ(back->GetString("name"), "n");
}

TEST(NrbfFuzz, DamagedBytesNeverCrashAndAreReported) {
    const std::string f = testutil::Fixture("probe.dat");
    // Every proper prefix must fail, even the one that lacks just the last byte, because the end
    // record is required.
    for (std::size_t n = 0; n < f.size(); ++n)
        EXPECT_FALSE(ReadProbe(f.substr(0, n))) << "truncated to " << n;

    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(1234);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string m = f;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = rng() % m.size();
            switch (rng() % 3) {
            case 0:
                m[at] = static_cast<char>(rng());
                break;
            case 1:
                // erase stops at the end of the string, so a count that reaches past it is
                // allowed.
                m.erase(at, 1 + rng() % 8);
                break;
            default:
                m.insert(at, 1 + rng() % 8, static_cast<char>(rng()));
                break;
            }
            // An erase can remove everything. One byte is put back because the next edit takes
            // rng() % m.size(), which must not divide by zero.
            if (m.empty())
                m.push_back('\0');
        }
        std::string error;
        std::optional<NrbfObject> read = ReadProbe(m, &error);
        if (!read) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // Whatever is accepted is a well-formed graph: it survives a round trip unchanged.
        ++accepted;
        std::optional<NrbfObject> again = ReadProbe(NrbfWriter::Write(*read, kLibrary));
        ASSERT_TRUE(again);
        EXPECT_TRUE(*again == *read);
    }
    // Damage inside a text or a number can leave a valid record with another value, so some rounds
    // are accepted. Half of the 3000 or more would mean that the reader checks too little.
    EXPECT_LT(accepted, 1500);

    // Lengths run from 0 to 599. Odd rounds get the fixture's valid header, so that the noise also
    // reaches the code that reads records.
    for (int round = 0; round < 500; ++round) {
        std::string noise(rng() % 600, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng());
        if (round % 2)
            noise = f.substr(0, 17) + noise; // past the header at least
        EXPECT_FALSE(ReadProbe(noise));
    }
}

} // namespace
