#include "capture/FfmpegLibraries.h"

#include <dlfcn.h>

#include <array>

namespace ambrel::capture {

namespace {

// The loader's own words for its last failure, or ours where it has none.
QString loaderWords(const char* otherwise) {
    const char* words = dlerror();
    return QString::fromLocal8Bit(words != nullptr ? words : otherwise);
}

struct Handles {
    void* util = nullptr;
    void* scale = nullptr;
    void* codec = nullptr;
    void* format = nullptr;
};

void* openLibrary(const char* soname, QString& failure) {
    if (!failure.isEmpty()) return nullptr;
    // Each library's functions are found through its own handle, so none is made global.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) failure = loaderWords(soname);
    return handle;
}

template <typename Function>
void bind(void* library, const char* name, Function& slot, QString& failure) {
    if (!failure.isEmpty()) return;
    dlerror();
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        failure = loaderWords(name);
        return;
    }
    slot = reinterpret_cast<Function>(symbol);
}

}  // namespace

FfmpegLibraries loadFfmpeg(const FfmpegSonames& sonames) {
    FfmpegLibraries table;
    QString& failure = table.failure;
    Handles handles;
    // In the order of their dependencies, so that the first one missing is the one named.
    handles.util = openLibrary(sonames.util, failure);
    handles.scale = openLibrary(sonames.scale, failure);
    handles.codec = openLibrary(sonames.codec, failure);
    handles.format = openLibrary(sonames.format, failure);
#define AMBREL_FFMPEG_BIND(library, name) bind(handles.library, #name, table.name, failure);
    AMBREL_FFMPEG_FUNCTIONS(AMBREL_FFMPEG_BIND)
#undef AMBREL_FFMPEG_BIND
    if (failure.isEmpty()) return table;
    for (void* handle : std::array{handles.format, handles.codec, handles.scale, handles.util}) {
        if (handle != nullptr) dlclose(handle);
    }
    FfmpegLibraries none;
    none.failure = failure;
    return none;
}

const FfmpegLibraries& ffmpeg() {
    static const FfmpegLibraries table = loadFfmpeg(kFfmpegSonames);
    return table;
}

}  // namespace ambrel::capture
