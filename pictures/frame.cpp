#include "organ.h"
#include "pictures.h"
#include "program/program.h"
#include "screen/graph.h"
#include "text/cp866.h"

#include <string>

std::string yearText;

namespace {

struct FrameText {
    int x;
    int y;
    const char* text; // UTF-8
};

// The panel's state names and corner words, in blue.
constexpr FrameText panelTexts[] = {
    {587, 15, " спад"},       {581, 122, " седа-"},
    {581, 129, " тация"},     {445, 7, "СОСТОЯНИЯ БОЛЕЗНИ"},
    {452, 32, " ПРОЯВЛЕНИЕ"}, {452, 62, " СОХРАНЕНИЕ"},
    {452, 92, " НАКОПЛЕНИЕ"},
};

// The wheel's marks and labels and the panel's treatment methods, in dark grey.
constexpr FrameText greyTexts[] = {
    {9, 195, "*"},
    {195, 13, "*"},
    {195, 370, "*"},
    {374, 195, "*"},
    {397, 15, "подьем"},
    {399, 122, "тони-"},
    {399, 129, "зация"},
    {450, 130, "  МЕТОДЫ ЛЕЧЕНИЯ"},
    {452, 42, "       АКТИВНЫЕ"},
    {452, 72, "      УМЕРЕННЫЕ"},
    {452, 102, "      ПАССИВНЫЕ"},
    {8, 379, "Разработка О.Лунокварт "},
    {13, 13, "  D:22.08  H:12 "},
    {195, 370, "  H:18  D:22.12 "},
    {369, 177, "H"},
    {367, 166, "00"},
    {369, 141, "D:"},
    {367, 130, "22"},
    {369, 114, "M:"},
    {367, 103, "09"},
    {7, 288, "03"},
    {7, 277, "M:"},
    {7, 262, "21"},
    {7, 251, "D:"},
    {7, 221, "06"},
    {7, 210, "H:"},
};

void drawTexts(const auto& texts) {
    for (const FrameText& t : texts) {
        OutTextXY(t.x, t.y, utf8ToCp866(t.text));
    }
}

} // namespace

void drawPictureFrame() {
    SetColor(1);
    drawTexts(panelTexts);
    Line(390, 26, 638, 26);
    Line(638, 117, 390, 117);
    Line(390, 56, 638, 56);
    Line(638, 87, 390, 87);
    SetColor(8);
    drawTexts(greyTexts);
}

namespace {

// The "Y:" year of legend row k: the organ's year in chartYear's cycle, its
// calendar position being its year's place in the cycle.
int legendYear(int k) {
    const int calendarPosition = (k + 3) % 12;
    return cycleStartYear(chartYear) + calendarPosition;
}

} // namespace

std::string legendWords(int k) {
    const OrganRecord& organ = organByLegend(k);
    return std::string(organ.legendText) + "Y:" + std::to_string(legendYear(k)) + ", " +
           std::string(organName(organ.code));
}

void drawOrganLegend() {
    for (int k = 0; k < 12; ++k) {
        const OrganRecord& organ = organByLegend(k);
        const int y = 155 + 20 * k;
        SetColor(organColour[static_cast<std::size_t>(k)]);
        OutTextXY(395, y, std::string(organ.legendText) + "Y:");
        yearText = std::to_string(legendYear(k));
        OutTextXY(602, y, yearText);
    }
}
