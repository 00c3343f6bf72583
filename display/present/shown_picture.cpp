#include "present/shown_picture.h"

#include "present/private/driver_state.h"
#include "screen/surface.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

void saveShownPicture() {
    driver_detail::DriverState& driver = driver_detail::state();
    if (driver.shown == nullptr || driver.platform.keepPicture == nullptr) {
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    driver_detail::settleText();
    const std::vector<uint8_t> png = driver.platform.encodePicture(driver.shown->pixels.data());
    const std::string message =
        driver.platform.keepPicture(png, driver.name + "-" + stamp + ".png");
    if (driver.presenter != nullptr) {
        driver.presenter->showMessage(message);
    }
}
