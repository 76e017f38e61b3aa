/*
 * Decodes a whole MP3 file into mono float samples with mpg123; an empty result means failure,
 * with the reason in error.
 */
#include "Mp3.h"

#include <mpg123.h>

#include <memory>

namespace rt::desktop {

std::vector<float> decodeMp3(const std::filesystem::path& file, long rate, std::string& error) {
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &status), mpg123_delete);
    if (!handle) {
        error = mpg123_plain_strerror(status);
        return {};
    }
    mpg123_handle* mh = handle.get();
    // Gapless drops the encoder's delay and padding, so that a loop has no gap at its seam.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_MONO_MIX, 0);
    // Clears the accepted formats so that the next call leaves just one, and the samples come at
    // the caller's rate.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, MPG123_MONO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh, file.c_str()) != MPG123_OK) {
        error = mpg123_strerror(mh);
        return {};
    }
    std::vector<float> samples;
    float chunk[4096];
    for (;;) {
        size_t bytes = 0;
        status = mpg123_read(mh, chunk, sizeof chunk, &bytes);
        // Kept before the status is looked at, since the last read may bring samples too.
        samples.insert(samples.end(), chunk, chunk + bytes / sizeof(float));
        if (status == MPG123_DONE) break;
        // A new format is mpg123's notice, not a fault, and reading goes on.
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            error = mpg123_strerror(mh);
            // A file that fails midway gives nothing rather than its first part.
            samples.clear();
            break;
        }
    }
    mpg123_close(mh);
    if (samples.empty() && error.empty()) error = "no audio in it";
    return samples;
}

}  // namespace rt::desktop
