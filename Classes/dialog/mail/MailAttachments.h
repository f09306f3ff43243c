// The attachments of a mail as the mailbox and the reader show them: the article's picture "<icon>.png"
// ("null.png" when the icon name is empty) scaled down to 60 points wide when wider, with its count
// anchored at the picture's lower right corner, 5 points in. Attachments whose article the catalogue
// does not know are left out and take no place.
#pragma once

#include "engine/base/Color.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine
class QuorGameObjMail;

namespace MailAttachments {

constexpr float MAX_PICTURE_WIDTH = 60;

// The picture of one attachment's article, scaled; null when the article is unknown.
engine::Sprite* picture(int articleId);
// The frame name of an article's picture: "<icon>.png", or "null.png" for an empty icon name.
std::string pictureName(const std::string& icon);

// Calls `place(slot, picture)` for each attachment of `mail` whose article exists, slots counted from
// 0 without gaps; `place` positions the picture and adds it, then the count label is put on it.
// `countStyle` makes the count label for a count. Returns the number of slots used.
int layOut(const QuorGameObjMail& mail, const std::function<void(int slot, engine::Sprite* picture)>& place,
           const std::function<engine::Label*(int count)>& countStyle);

}  // namespace MailAttachments
