/*
 * Writes small content folders to disk, loads them through the library and checks what it builds,
 * what it puts off and how it words its faults. The fixture provides a manifest and one picture; a
 * test adds its clip, picture or sound files and must do so before it calls load. Tests of good
 * content use the runtime's own library, some of them going on to draw on a canvas, while the
 * tables of bad content load into a fresh library for each row. A few tests define clips directly
 * through the base fixture and read no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RuntimeFixture.h"
#include "platform/Canvas.h"
#include "platform/RasterCache.h"

namespace fs = std::filesystem;

namespace {

struct Content : RuntimeFixture {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("eh-content-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Content() {
        // A run that was broken off may have left a folder of this name, and its files would be
        // loaded along with the new ones.
        fs::remove_all(dir);
        fs::create_directories(dir / "clips");
        fs::create_directories(dir / "pictures");
        // The root class is named here but has no clip file yet, so a test that wants a good load
        // has to write clips/Root.json itself.
        write("manifest.json", R"({"stage":{"width":800,"height":480},"root":"Root"})");
        write("pictures/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-5 -5 10 10"><circle r="5" fill="#c33"/></svg>)");
    }
    ~Content() override { fs::remove_all(dir); }
    // The stream is a temporary, so the file is written out and closed by the end of the statement
    // and can be loaded at once.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Gives the text of the content error, or an empty string when the load succeeds. Any other
    // kind of exception passes through and fails the test. The library is new on each call, so
    // nothing from an earlier row can hide a fault.
    std::string loadError() {
        try {
            rt::Library lib;
            lib.load(dir);
        } catch (const rt::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(Content, LoadsClipsAndPictures) {
    write("clips/Root.json", R"({"class":"Root","frames":2,"labels":{"go":2},
        "layers":[{"spans":[{"frames":[1,2],"name":"dot","picture":"dot.svg","x":5}]}]})");
    runtime.library.load(dir);
    auto def = runtime.library.clip("Root");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->frameOf("go"), 2);
    runtime.start();
    auto* dot = runtime.rootClip()->getChildByName("dot");
    ASSERT_NE(dot, nullptr);
    // The circle's view box starts at -5 and the span places it at x 5, so its left edge lies at 5
    // - 5 = 0.
    EXPECT_DOUBLE_EQ(dot->getBounds(nullptr).x, 0);  // viewBox origin is the registration point
}

// The first frame parses only the pictures it draws; the later ones parse the rest. A picture that
// cannot be parsed is still a content error: logged, drawn as nothing and named by the check.
TEST_F(Content, PicturesNotDrawnYetAreParsedAfterTheFirstFrame) {
    write("pictures/ring.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><circle cx="2" cy="2" r="2"/></svg>)");
    // The text breaks off inside the rect element. The root element before it is whole, so the
    // size can be read although the picture cannot be parsed.
    write("pictures/torn.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10")");
    write("clips/Root.json", R"({"class":"Root","layers":[[{"frames":[1,1],"picture":"dot.svg"}]]})");
    // No clip on the stage uses this class, so its pictures are loaded with the content but are
    // not drawn.
    write("clips/Later.json", R"({"class":"Later","layers":[[{"frames":[1,1],"picture":"ring.svg"}],
        [{"frames":[1,1],"picture":"torn.svg"}]]})");
    runtime.library.load(dir);
    auto dot = runtime.library.loadedPicture("dot.svg"), ring = runtime.library.loadedPicture("ring.svg"),
         torn = runtime.library.loadedPicture("torn.svg");
    // Loading has read no more than the sizes; parsing waits for the first drawing or for the
    // frames after it.
    EXPECT_FALSE(dot->parsed() || ring->parsed() || torn->parsed());
    EXPECT_DOUBLE_EQ(torn->bounds().width, 10);  // from its root element
    runtime.start();
    rt::Canvas canvas(runtime.library, 80, 48);
    canvas.render(runtime.stage());
    EXPECT_TRUE(dot->parsed());
    EXPECT_FALSE(ring->parsed() || torn->parsed());
    // The stage has not changed, so this second frame draws nothing new and finds the other two
    // pictures left to parse.
    canvas.render(runtime.stage());
    EXPECT_TRUE(ring->parsed() && torn->parsed());
    auto log = runtime.log.take();
    // One line for the torn picture and none for the good ones, which also shows that the fault
    // was not logged twice.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("content error: " + (dir / "pictures" / "torn.svg").string()), std::string::npos) << log[0];
    auto faults = runtime.library.pictureFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("torn.svg"), std::string::npos) << faults[0];
}

TEST_F(Content, ParsingAheadTakesAtLeastOnePictureACallUntilNoneIsLeft) {
    write("pictures/ring.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)");
    write("clips/Root.json", R"({"class":"Root","layers":[[{"frames":[1,1],"picture":"dot.svg"}],
        [{"frames":[1,1],"picture":"ring.svg"}]]})");
    runtime.library.load(dir);
    auto dot = runtime.library.loadedPicture("dot.svg"), ring = runtime.library.loadedPicture("ring.svg");
    // No time at all is allowed, yet one picture is parsed, so repeated calls are bound to finish.
    // The result says whether any are left: true with the ring still to come, false once it is
    // done and false again when there is nothing to do.
    EXPECT_TRUE(runtime.library.parseAhead(std::chrono::seconds(0)));
    EXPECT_TRUE(dot->parsed());
    EXPECT_FALSE(ring->parsed());
    EXPECT_FALSE(runtime.library.parseAhead(std::chrono::seconds(0)));
    EXPECT_TRUE(ring->parsed());
    EXPECT_FALSE(runtime.library.parseAhead(std::chrono::seconds(1)));
}

// A clip has a frame's pictures rasterised ahead at the scale it is drawn now, and the frame that
// then shows them makes no raster. The scale must come down the matrices multiplied in the order
// the canvas draws: at this output size rounding tells the other order apart.
TEST_F(Content, AFramePreparedAheadShowsWithoutRasterising) {
    write("pictures/ring.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><circle cx="2" cy="2" r="2"/></svg>)");
    // The scales multiply down the tree: 0.7 for outer, 0.9 for holder and 0.6 for the ring make
    // 0.378. The canvas of 1950 by 1170 is 2.4375 times the stage of 800 by 480 in both
    // directions.
    write("clips/Root.json",
          R"({"class":"Root","layers":[[{"frames":[1,1],"name":"outer","clip":"Outer","x":100,"y":100,"scale":0.7}]]})");
    write("clips/Outer.json", R"({"class":"Outer","layers":[[{"frames":[1,1],"name":"holder","clip":"Holder","scale":0.9}]]})");
    // The stops on both frames keep the clip where it is put, so it shows the ring when the test
    // sends it there and not before.
    write("clips/Holder.json", R"({"class":"Holder","frames":2,"stops":[1,2],
        "layers":[[{"frames":[1,1],"picture":"dot.svg"},{"frames":[2,2],"picture":"ring.svg","scale":0.6}]]})");
    runtime.library.load(dir);
    runtime.start();
    auto* holder = dynamic_cast<rt::MovieClip*>(runtime.rootClip()->getChildByName("outer")->getChildByName("holder"));
    ASSERT_NE(holder, nullptr);
    // A reference, so the counts below are read from the picture's own cache as it fills.
    const auto& ring = runtime.library.loadedPicture("ring.svg")->raster();
    rt::Canvas canvas(runtime.library, 1950, 1170);
    // This frame draws the dot and gives the holder a scale on the output, without which nothing
    // could be prepared for it.
    canvas.render(runtime.stage());

    // A second clip of the same class that was never added to the stage.
    make("Holder")->prepareFrame(2);
    EXPECT_FALSE(runtime.library.rasterisingAhead()) << "a clip off the stage is drawn at no scale yet";
    holder->prepareFrame(1);
    holder->prepareFrame(2);
    // The render that follows the asking gives false and leaves one image of the ring. The later
    // one, which shows the ring and has nothing to make, gives true.
    EXPECT_FALSE(canvas.render(runtime.stage()));
    EXPECT_EQ(ring.imageCount(), 1u);
    EXPECT_FALSE(runtime.library.rasterisingAhead()) << "the dot, drawn already, took no frame of its own";
    holder->gotoAndStop(2);
    EXPECT_TRUE(canvas.render(runtime.stage()));
    // Still one image: a raster made ahead at a slightly different scale would not have fitted,
    // and a second would be counted here.
    EXPECT_EQ(ring.imageCount(), 1u) << "the frame that shows the ring rasterised it";
}

// Asked for again and again with no frame drawn in between, the queue keeps only the newest.
TEST_F(Content, PicturesAskedForAheadAreKeptToTheNewest) {
    write("clips/Root.json", R"({"class":"Root","layers":[[{"frames":[1,1],"picture":"dot.svg"}]]})");
    runtime.library.load(dir);
    auto dot = runtime.library.loadedPicture("dot.svg");
    // Each request carries its number, counted from 1, as the matrix's `a`, so the entries that
    // survive can be told apart.
    for (size_t k = 0; k < 3 * rt::Library::kMostAhead; ++k)
        runtime.library.rasteriseAhead({dot, {rt::Matrix{double(k + 1), 0, 0, 1, 0, 0}}});
    size_t kept = 0;
    std::optional<rt::Library::PictureAhead> oldest;
    // Entries come out oldest first, and an empty result ends the queue.
    while (auto ahead = runtime.library.takeAhead()) {
        if (!oldest) oldest = ahead;
        ++kept;
    }
    EXPECT_EQ(kept, rt::Library::kMostAhead);
    ASSERT_TRUE(oldest);
    // Of three times the limit asked for, the first two thirds have been dropped, so the oldest
    // one left is the request numbered twice the limit plus one.
    EXPECT_EQ(oldest->path.front().a, double(2 * rt::Library::kMostAhead + 1));
}

TEST_F(Content, BadContentNamesTheFileAndTheFault) {
    struct Case {
        const char* what;
        const char* json;
        const char* mentions;
        const char* tail = nullptr;  // a second class, Tail, when the fault needs one
    };
    // The whole numbers past 32 bits are chosen to look harmless if cut down: 4294967297 is 2 to
    // the 32nd plus 1 and would become frame 1, and 4294967298 would become frame 2. These rows
    // pass only if the range is checked on the full number.
    const Case cases[] = {
        {"malformed JSON", R"({"class":"Root",)", "malformed JSON"},
        {"missing picture", R"({"class":"Root","layers":[[{"frames":[1,1],"picture":"nope.svg"}]]})", "nope.svg"},
        {"unknown class", R"({"class":"Root","layers":[[{"frames":[1,1],"clip":"Ghost"}]]})", "Ghost"},
        {"span outside the frames", R"({"class":"Root","frames":2,"layers":[[{"frames":[1,3],"clip":"Root"}]]})", "outside"},
        {"overlapping spans", R"({"class":"Root","frames":3,"layers":[[{"frames":[1,2],"area":{"w":1,"h":1}},{"frames":[2,3],"area":{"w":1,"h":1}}]]})", "overlapping"},
        {"label off the timeline", R"({"class":"Root","frames":2,"labels":{"x":9}})", "label"},
        {"two kinds in one span", R"({"class":"Root","layers":[[{"frames":[1,1],"clip":"Root","picture":"dot.svg"}]]})", "exactly one"},
        // Classes that hold themselves would be built without end.
        {"a class holding itself", R"({"class":"Root","layers":[[{"frames":[1,1],"clip":"Root"}]]})",
         "class \"Root\" holds itself: Root > Root"},
        {"a class holding itself through another", R"({"class":"Root","layers":[[{"frames":[1,1],"clip":"Tail"}]]})",
         "holds itself: Root > Tail > Root", R"({"class":"Tail","layers":[[{"frames":[1,1],"clip":"Root"}]]})"},
        {"a class given to its own child", R"({"class":"Root","layers":[[{"frames":[1,1],"clip":"Tail","childClasses":{"x":"Root"}}]]})",
         "holds itself: Root > Root", R"({"class":"Tail"})"},
        // Numbers beyond what anything is built from.
        {"frames of 1e300", R"({"class":"Root","frames":1e300})", "\"frames\" is 1e+300"},
        {"frames past the most a clip has", R"({"class":"Root","frames":4000000000})", "\"frames\" is 4000000000"},
        {"frames as a fraction", R"({"class":"Root","frames":2.5})", "\"frames\" is 2.5"},
        {"a span past 32 bits", R"({"class":"Root","layers":[[{"frames":[1,4294967297],"area":{"w":1,"h":1}}]]})", "outside"},
        {"a label past 32 bits", R"({"class":"Root","labels":{"x":4294967297}})", "label"},
        {"a stop past 32 bits", R"({"class":"Root","stops":[4294967297]})", "stops"},
        {"a key past 32 bits", R"({"class":"Root","frames":2,"layers":[[{"frames":[1,2],"area":{"w":1,"h":1},"keys":[{"frame":4294967298}]}]]})", "key frame"},
        {"an area of 1e300", R"({"class":"Root","layers":[[{"frames":[1,1],"area":{"w":1e300,"h":1}}]]})", "\"w\" is 1e+300"},
        {"an area of no width", R"({"class":"Root","layers":[[{"frames":[1,1],"area":{"w":0,"h":1}}]]})", "\"w\" is 0"},
        {"a text of size 1e300", R"({"class":"Root","layers":[[{"frames":[1,1],"text":{"size":1e300}}]]})", "\"size\""},
        {"a text 1e300 wide", R"({"class":"Root","layers":[[{"frames":[1,1],"text":{"width":1e300}}]]})", "\"width\""},
        {"a place of 1e300", R"({"class":"Root","layers":[[{"frames":[1,1],"picture":"dot.svg","x":1e300}]]})", "\"x\""},
        {"a scale of 1e300", R"({"class":"Root","layers":[[{"frames":[1,1],"picture":"dot.svg","scale":1e300}]]})", "\"scale\""},
        {"an alpha of 2", R"({"class":"Root","layers":[[{"frames":[1,1],"picture":"dot.svg","alpha":2}]]})", "\"alpha\""},
    };
    for (const Case& c : cases) {
        // Takes away the second class of the row before; without a file there it does nothing.
        fs::remove(dir / "clips" / "Tail.json");
        if (c.tail) write("clips/Tail.json", c.tail);
        write("clips/Root.json", c.json);
        std::string error = loadError();
        // Root.json has to be named in each row, also in those where Tail closes the circle.
        EXPECT_NE(error.find("Root.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

// A table whose rows share one clip type, each row bound to its own content class.
struct TableRow {
    const char* className;
    int value;
};
class RowClip : public rt::MovieClip {
public:
    explicit RowClip(const TableRow& row) : row(row) {}
    // A reference and not a copy, so the table must outlive the clips made from it; the test keeps
    // it static.
    const TableRow& row;
};

TEST_F(Content, AFactoryPerRowMakesClipsThatKnowTheirRow) {
    static const TableRow rows[] = {{"RowA", 1}, {"RowB", 2}};
    // Each class needs a clip definition as well. The factory decides the C++ type of the object,
    // and "Unbound" is given none.
    for (const char* name : {"RowA", "RowB", "Unbound"}) clip(std::string(R"({"class":")") + name + R"(","frames":1})");
    // The loop variable is itself a reference, so the captured one leads to the table's element
    // and stays good after the loop.
    for (const TableRow& row : rows)
        runtime.registry.add(row.className, [&row] { return std::make_shared<RowClip>(row); });
    for (const TableRow& row : rows) {
        auto made = std::dynamic_pointer_cast<RowClip>(make(row.className));
        ASSERT_NE(made, nullptr) << row.className;
        // Addresses are compared, not values, to prove that the clip holds the table's own row.
        EXPECT_EQ(&made->row, &row) << row.className;
    }
    auto plain = make("Unbound");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<RowClip>(plain), nullptr) << "an unbound class is a plain clip";
}

TEST_F(Content, MissingManifestOrRootClassIsReported) {
    // The fixture writes a manifest that names Root but no such clip, so the first load fails on
    // the class. With the manifest gone, the second fails on that file.
    EXPECT_NE(loadError().find("root class"), std::string::npos);
    fs::remove(dir / "manifest.json");
    EXPECT_NE(loadError().find("manifest.json"), std::string::npos);
}

TEST_F(Content, NeedsReportEveryGap) {
    clip(R"({"class":"Root","frames":3,"labels":{"a3":2},"layers":[[{"frames":[1,1],"name":"m1","area":{"w":1,"h":1}}]]})");
    rt::ContentNeeds needs;
    // All three are met: Root has 3 frames, "a3" is on frame 2 and m1 is there on frame 1.
    needs.clip("Root", 3).label("Root", "a3", 2).instance("Root", "m1", 1);
    EXPECT_TRUE(needs.check(runtime.library).empty());
    // The needs add up with those above, which still hold, so the five gaps come from here: 5
    // frames where there are 3, "a3" on frame 3 and not 2, no label "a5", no m1 on frame 2 as its
    // span ends at 1, and no class Absent.
    needs.clip("Root", 5).label("Root", "a3", 3).label("Root", "a5").instance("Root", "m1", 2).clip("Absent");
    auto gaps = needs.check(runtime.library);
    EXPECT_EQ(gaps.size(), 5u);
}

TEST_F(Content, SoundsComeFromTheirIndexWithTheirLevels) {
    write("clips/Root.json", R"({"class":"Root"})");
    fs::create_directories(dir / "sounds");
    // Plain text is enough because loading does not decode the sound. The file has to exist,
    // though, as the index is checked against it.
    write("sounds/click.mp3", "stands in for audio");
    write("sounds/index.json", R"({"Click": {"file": "click.mp3"}, "Soft": {"file": "click.mp3", "volume": 0.25}})");
    runtime.library.load(dir);
    const auto& sounds = runtime.library.sounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds.at("Click").file, dir / "sounds" / "click.mp3");
    // An entry without a volume plays at 1. Both names share one file, and each keeps its own
    // level.
    EXPECT_DOUBLE_EQ(sounds.at("Click").volume, 1);
    EXPECT_DOUBLE_EQ(sounds.at("Soft").volume, 0.25);
    rt::ContentNeeds needs;
    needs.sound("Click");
    EXPECT_TRUE(needs.check(runtime.library).empty());
    needs.sound("Bang");
    EXPECT_EQ(needs.check(runtime.library), std::vector<std::string>{"sound Bang is missing"});
}

TEST_F(Content, ABadSoundIndexNamesTheSoundAndTheFault) {
    struct Case {
        const char* what;
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {"not an object", R"(["click.mp3"])", "must be an object"},
        {"no file", R"({"Click": {"volume": 1}})", "Click"},
        {"a missing file", R"({"Click": {"file": "gone.mp3"}})", "gone.mp3"},
        {"too loud", R"({"Click": {"file": "click.mp3", "volume": 1.5}})", "0 to 1"},
        {"a volume in words", R"({"Click": {"file": "click.mp3", "volume": "loud"}})", "number"},
    };
    // A good root class and a real click.mp3 leave the index as the one thing wrong, so the error
    // in each row comes from the fault it describes.
    write("clips/Root.json", R"({"class":"Root"})");
    fs::create_directories(dir / "sounds");
    write("sounds/click.mp3", "stands in for audio");
    for (const Case& c : cases) {
        write("sounds/index.json", c.json);
        std::string error = loadError();
        EXPECT_NE(error.find("index.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
