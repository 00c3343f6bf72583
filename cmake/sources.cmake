# The libraries' source files by name, each relative to its folder, for the
# desktop build and the web build. The web build has its own window, PNG
# writer and printer in place of the display layer's desktop back ends.
set(ORGANCLOCK_MODEL_SOURCES organ.cpp activity.cpp)
set(ORGANCLOCK_DISPLAY_SOURCES
    command_line.cpp
    console_output.cpp
    cp866.cpp
    font8x16.cpp
    font8x8.cpp
    graph.cpp
    pictures_folder.cpp
    input_source.cpp
    key_decoder.cpp
    line_reader.cpp
    presenters.cpp
    printer_lines.cpp
    program_end.cpp
    surface.cpp
    terminal.cpp
    text_screen.cpp)
# The desktop's back ends: libpng pictures, the print service, the SDL window.
set(ORGANCLOCK_DISPLAY_DESKTOP_SOURCES png_picture.cpp printer.cpp sdl_library.cpp window.cpp)
set(ORGANCLOCK_BIRTH_SOURCES entry.cpp hours.cpp labels.cpp nineteen.cpp yearchart.cpp)
set(ORGANCLOCK_PICTURES_SOURCES diagram.cpp entry.cpp frame.cpp selection.cpp wheel.cpp)
