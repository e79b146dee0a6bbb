#pragma once

#include "ui/library/PatronSlots.h"

#include <QPixmap>

#include <string>

namespace qs::ui {

class PatronListView;
class PictureBox;

// Rebuilds LV with one item per stored patron in slot order, each with a thumbnail drawn point
// by point into PicIco (pen 3 for the last point) and copied into ImLst_Vig. PicIco is left
// cleared. Every slot is walked, emptied ones skipped. The samples of one name (patrons sharing
// it) stand together at the place of its first slot, each shown as "NAME (k/n)" with the
// thumbnails of its name side by side (its own one brighter).
void FillThumbnailList(const PatronTable& table, PatronListView& LV, PictureBox& PicIco);

// Rebuilds LV with the plain "On" icon for every stored patron (emptied slots are not listed,
// so every stored patron shows even after deletions), samples together as above. The display
// mode is the caller's.
void FillIconList(const PatronTable& table, PatronListView& LV, const QPixmap& largeOn, const QPixmap& smallOn);

// Draws the patron of the selected item into PicIco at its own scale (about 68 x 51) and
// returns its point count (0 when nothing or an unknown name is selected).
int ShowPatronThumbnail(const PatronTable& table, const PatronListView& LV, PictureBox& PicIco);

// Selects every item named name (the last one stays selected) and returns the third column of
// the selected item; empty when no item carries the name.
std::string LookUpAction(PatronListView& LV, const std::string& name);

// The list is the working copy of the actions: each item's third column goes back into the slot
// the item stands for, as long as that slot still carries the item's name.
void CopyListActions(const PatronListView& LV, PatronTable& table);

} // namespace qs::ui
