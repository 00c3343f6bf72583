# The libraries' source files by name, each relative to its folder, for the
# desktop build and the web build. The web build has its own window, PNG
# writer and printer in place of the display layer's desktop back ends.
set(ORGANCLOCK_MODEL_SOURCES organ.cpp activity.cpp)
set(ORGANCLOCK_DISPLAY_SOURCES
    program/command_line.cpp
    console/output.cpp
    text/cp866.cpp
    screen/font8x16.cpp
    screen/font8x8.cpp
    screen/graph.cpp
    present/pictures_folder.cpp
    console/input_source.cpp
    text/key_decoder.cpp
    console/line_reader.cpp
    present/driver.cpp
    printer/channel.cpp
    system/ends.cpp
    screen/surface.cpp
    system/terminal.cpp
    screen/text_screen.cpp)
# The desktop's back ends: libpng pictures, the print service, the SDL window.
set(ORGANCLOCK_DISPLAY_DESKTOP_SOURCES present/png_picture.cpp printer/lp_backend.cpp present/sdl/sdl_library.cpp present/sdl/window.cpp)
set(ORGANCLOCK_BIRTH_SOURCES entry.cpp hours.cpp labels.cpp nineteen.cpp yearchart.cpp)
set(ORGANCLOCK_PICTURES_SOURCES diagram.cpp entry.cpp frame.cpp selection.cpp wheel.cpp)
