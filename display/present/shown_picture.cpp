/*
 * Takes the pixels of the surface now shown from the driver's state, has the platform encode and
 * keep them, and passes the platform's message to the presenter where there is one.
 */
#include "present/shown_picture.h"

#include "present/private/driver_state.h"
#include "screen/surface.h"
#include "system/whole_file.h"

#include <cstdint>
#include <string>
#include <vector>

void saveShownPicture() {
    driver_detail::DriverState& driver = driver_detail::state();
    if (driver.shown == nullptr || driver.platform.keepPicture == nullptr) {
        return;
    }
    const std::string stamp = localTimeStamp(); // the moment F12 was pressed
    // Settled before encoding, so the picture holds the settled text.
    driver_detail::settleText();
    const std::vector<uint8_t> png = driver.platform.encodePicture(driver.shown->pixels.data());
    const std::string message =
        driver.platform.keepPicture(png, driver.name + "-" + stamp + ".png");
    if (driver.presenter != nullptr) {
        driver.presenter->showMessage(message);
    }
}
