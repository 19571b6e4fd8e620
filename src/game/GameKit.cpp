// Shared helpers of the objects of play.
#include "game/GameKit.h"

#include "engine/VornelImageList.h"

bool UseImage(engine::TSprite& sprite, const std::string& name) {
  if (!Form1 || !Form1->VornelImageList1) return false;
  engine::TImageListItem* image = Form1->VornelImageList1->Find(name);
  if (!image) return false;
  sprite.SetImage(image);
  return true;
}

void PlayGameSound(const std::string& name) {
  if (Space.SoundOn && Form1) Form1->PlaySound(name);
}
