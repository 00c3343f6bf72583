// F12, or the page's button: the picture shown, saved.
#pragma once

// Saves the picture shown (text or graphics, also after the end) as the
// platform keeps pictures, named after the program and the local time; what
// became of it goes to the presenter's title. Nothing before a surface is
// shown.
void saveShownPicture();
