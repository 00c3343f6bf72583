// Reads the snapshots one run of a program wrote (0001.png, 0002.png, ... in
// a folder) and writes them as a picture bundle (picture_bundle.h), each
// distinct picture once, for the floor programs.
//
//   pack_pictures SNAPSHOT_FOLDER BUNDLE
//
// Prints "FILES files, DISTINCT distinct pictures"; exit code 1 when a file is
// not a 4-bit palette PNG of the size of the first.
#include "picture_bundle.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <dirent.h>
#include <png.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Decoded {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> rows;
};

extern "C" void onError(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "pack_pictures: %s\n", message);
    png_longjmp(png, 1);
}

// The packed rows of a 4-bit palette PNG; false when it is not one.
bool decode(const std::string& path, Decoded& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rowPointers;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_bit_depth(png, info) != 4 ||
        png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        png_get_PLTE(png, info, &colours, &count) == 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.palette.clear();
    for (int i = 0; i < count; ++i) {
        out.palette.insert(out.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
    }
    const std::size_t rowBytes = (out.width + 1) / 2;
    out.rows.assign(rowBytes * out.height, 0);
    for (uint32_t y = 0; y < out.height; ++y) {
        rowPointers.push_back(out.rows.data() + rowBytes * y);
    }
    png_read_image(png, rowPointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

std::vector<std::string> pngFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name[0] != '.' && name.ends_with(".png")) {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_pictures SNAPSHOT_FOLDER BUNDLE\n");
        return 2;
    }
    const std::string folder = argv[1];
    PictureBundle bundle;
    std::vector<std::vector<uint8_t>> pictures;
    std::unordered_map<std::string, uint32_t> seen; // each distinct picture's rows
    for (const std::string& name : pngFiles(folder)) {
        Decoded picture;
        if (!decode(folder + "/" + name, picture) ||
            (!bundle.files.empty() &&
             (picture.width != bundle.width || picture.height != bundle.height ||
              picture.palette != bundle.palette))) {
            std::fprintf(stderr, "pack_pictures: %s/%s is not a picture like the others\n",
                         folder.c_str(), name.c_str());
            return 1;
        }
        bundle.width = picture.width;
        bundle.height = picture.height;
        bundle.palette = picture.palette;
        auto [at, added] = seen.emplace(std::string(picture.rows.begin(), picture.rows.end()),
                                        static_cast<uint32_t>(seen.size()));
        if (added) {
            pictures.push_back(std::move(picture.rows));
        }
        bundle.files.push_back(at->second);
    }
    if (bundle.files.empty()) {
        std::fprintf(stderr, "pack_pictures: no PNG files in %s\n", folder.c_str());
        return 1;
    }
    for (const std::vector<uint8_t>& picture : pictures) {
        bundle.pictures.push_back(picture.data());
    }
    const std::string bytes = picture_bundle::encode(bundle);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "pack_pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu files, %zu distinct pictures\n", bundle.files.size(), bundle.pictures.size());
    return 0;
}
