// The store's loader on any file: it opens a whole record or sets the file aside, and a record it
// opened comes back the same after a flush and a load.
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/Log.h"
#include "SameValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = scratchFolder("store");
    static rt::Log log;
    log.setQuiet(true);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeFile(dir / "record.json", data, size);

    rt::Store loaded(dir, "record", &log);
    bool setAside = std::filesystem::exists(dir / "record.json.damaged-1");
    require(setAside != std::filesystem::exists(dir / "record.json"), "the file is both kept and set aside, or neither");
    require(!setAside || loaded.size() == 0, "a damaged file left keys behind");
    require(loaded.flush(), "a record that was read cannot be written");

    rt::Store again(dir, "record", &log);
    require(again.keys() == loaded.keys(), "the keys or their order changed through a flush and a load");
    for (const std::string& key : loaded.keys())
        require(sameValue(*again.read(key), *loaded.read(key)), "the value of \"" + key + "\" changed");
    log.take();
    return 0;
}
