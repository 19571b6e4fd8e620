// The graphics device's own parts: texel formats, managed textures, textures from pictures, and
// what the headless device records.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/VornelScreenFixture.h"
#include "platform/Graphics.h"
#include "platform/headless/HeadlessGraphics.h"

namespace {

using platform::TextureFormat;

// Checks each format's conversion to 0xAARRGGBB together with its byte size. Narrow channels must
// reach the full 0 to 255 range: in 0xF84C the nibbles F, 8, 4, C become FF, 88, 44, CC. Formats
// without alpha read as opaque, and A8 reads as black with that alpha.
TEST(Graphics, TexelFormatsReadAsArgb) {
  struct Case {
    TextureFormat format;
    std::uint32_t raw;
    std::uint32_t argb;
    int bytes;
  };
  const Case cases[] = {
      {TextureFormat::A8R8G8B8, 0x80123456, 0x80123456, 4},
      {TextureFormat::X8R8G8B8, 0x00123456, 0xFF123456, 4},
      {TextureFormat::R8G8B8, 0x123456, 0xFF123456, 3},
      {TextureFormat::R5G6B5, 0xF81F, 0xFFFF00FF, 2},
      {TextureFormat::R5G6B5, 0x07E0, 0xFF00FF00, 2},
      {TextureFormat::A1R5G5B5, 0x7C00, 0x00FF0000, 2},
      {TextureFormat::A1R5G5B5, 0x801F, 0xFF0000FF, 2},
      {TextureFormat::X1R5G5B5, 0x03E0, 0xFF00FF00, 2},
      {TextureFormat::A4R4G4B4, 0xF84C, 0xFF8844CC, 2},
      {TextureFormat::A8, 0x7F, 0x7F000000, 1},
  };
  for (const Case& c : cases) {
    std::uint8_t bytes[4];
    // All four bytes are copied whatever the format's size. On a little-endian host the low byte
    // comes first, so 0xF81F is laid out as 1F F8 00 00 and a two-byte format finds its whole
    // texel at the start.
    std::memcpy(bytes, &c.raw, 4);
    EXPECT_EQ(platform::TexelToArgb(c.format, bytes), c.argb) << static_cast<int>(c.format);
    EXPECT_EQ(platform::BytesPerTexel(c.format), c.bytes);
  }
}

TEST(Graphics, LockWritesBumpTheVersion) {
  platform::Texture texture(TextureFormat::A4R4G4B4, 5, 3);
  // Five texels of two bytes make 10, so rows carry no padding.
  EXPECT_EQ(texture.Pitch(), 10);
  const auto version = texture.Version();
  platform::LockedRect locked;
  ASSERT_TRUE(texture.Lock(locked, true));
  // The refused call must leave the first lock in place, and the single Unlock below is enough to
  // make the texture lockable again.
  EXPECT_FALSE(texture.Lock(locked, true));  // already locked
  texture.Unlock();
  // A read-only lock leaves the version alone; only the writable lock further down has to raise
  // it.
  EXPECT_EQ(texture.Version(), version);
  ASSERT_TRUE(texture.Lock(locked, false));
  EXPECT_EQ(locked.format, TextureFormat::A4R4G4B4);
  EXPECT_EQ(locked.width, 5);
  locked.bits[0] = 0xFF;
  texture.Unlock();
  EXPECT_GT(texture.Version(), version);
  EXPECT_EQ(texture.Bits()[0], 0xFF);
}

// A texture from a picture may let go of its texels once a back end holds a copy; they come
// back exactly as they were whenever read, and whatever reads them keeps them.
TEST(Graphics, TexelsLetGoComeBackFromThePicture) {
  platform::PresentParams params;
  auto device = platform::CreateGraphicsDevice(platform::DeviceType::Hardware, params);
  ASSERT_NE(device, nullptr);
  platform::Pixels pixels{3, 2, {0xFF112233, 0x00000000, 0x80FF00FF, 0xFF00FF00, 1, 2}};
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(platform::EncodePng(pixels, file));
  platform::Picture picture;
  ASSERT_TRUE(picture.Assign(platform::PictureFormat::Png, file));
  // The colour key turns the green texel into transparent black, again when made again.
  const auto made = [&] { return device->CreateTextureFromPicture(picture, 0xFF00FF00); };
  const auto texture = made();
  ASSERT_NE(texture, nullptr);
  const std::size_t size = static_cast<std::size_t>(texture->Pitch()) * texture->Height();
  const std::vector<std::uint8_t> first(texture->Bits(), texture->Bits() + size);
  std::uint32_t keyed = 1;
  std::memcpy(&keyed, first.data() + texture->Pitch(), 4);
  EXPECT_EQ(keyed, 0u);
  EXPECT_FALSE(texture->TexelsKept());

  // Before any back end holds a copy, a look brings them back for the upload to come.
  texture->ReleaseTexels();
  EXPECT_FALSE(texture->HasTexels());
  const std::uint8_t* borrowed = texture->BorrowBits();
  ASSERT_NE(borrowed, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(borrowed, borrowed + size), first);
  texture->EndBorrow();
  EXPECT_TRUE(texture->HasTexels());

  // Once one does, a borrow lets them go again, and a reader keeps them; so does a lock.
  struct HeldCopy : platform::Texture::Native {
    bool Holds(std::uint64_t) const override { return true; }
  };
  texture->SetNativeData(std::make_unique<HeldCopy>());
  texture->ReleaseTexels();
  ASSERT_NE(texture->BorrowBits(), nullptr);
  texture->EndBorrow();
  EXPECT_FALSE(texture->HasTexels());
  ASSERT_NE(texture->Bits(), nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(texture->Bits(), texture->Bits() + size), first);
  EXPECT_TRUE(texture->TexelsKept());
  texture->ReleaseTexels();
  EXPECT_TRUE(texture->HasTexels());

  const auto locked = made();
  locked->ReleaseTexels();
  platform::LockedRect rect;
  ASSERT_TRUE(locked->Lock(rect, true));
  EXPECT_EQ(std::vector<std::uint8_t>(rect.bits, rect.bits + size), first);
  locked->Unlock();
  locked->ReleaseTexels();
  EXPECT_TRUE(locked->HasTexels());

  const auto pinned = made();
  pinned->KeepTexels();
  pinned->ReleaseTexels();
  EXPECT_TRUE(pinned->HasTexels());

  // Texels made by writing have no source: they never leave.
  auto blank = device->CreateTexture(4, 4, TextureFormat::A8R8G8B8);
  blank->ReleaseTexels();
  EXPECT_TRUE(blank->HasTexels());
}

TEST(Graphics, HeadlessDeviceRecordsDrawsAndRefusesBadTextures) {
  platform::PresentParams params;
  auto device = platform::CreateGraphicsDevice(platform::DeviceType::Hardware, params);
  ASSERT_NE(device, nullptr);
  auto* headless = platform::HeadlessDevice();
  ASSERT_EQ(headless, device.get());

  EXPECT_EQ(device->CreateTexture(0, 4, TextureFormat::A8R8G8B8), nullptr);
  EXPECT_EQ(device->CreateTexture(4, 4, TextureFormat::Unknown), nullptr);
  auto texture = device->CreateTexture(4, 4, TextureFormat::X8R8G8B8);
  ASSERT_NE(texture, nullptr);

  platform::Picture broken;
  EXPECT_FALSE(broken.Assign(platform::PictureFormat::Bitmap, {'B', 'M', 0, 0}));
  std::string error;
  EXPECT_EQ(device->CreateTextureFromPicture(broken, 0, &error), nullptr);
  EXPECT_FALSE(error.empty());

  platform::Vertex quad[4];
  quad[2].x = 5;
  device->SetRenderState(platform::RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(platform::RenderState::SrcBlend, platform::BLEND_DESTCOLOR);
  device->SetRenderState(platform::RenderState::DestBlend, platform::BLEND_ZERO);
  device->SetTextureStageState(platform::StageState::MagFilter, platform::FILTER_LINEAR);
  device->SetTexture(texture.get());
  device->LoadVertices(quad, 4);
  // A fan of n triangles needs n + 2 vertices: two triangles use exactly the four loaded, three
  // would need five.
  device->DrawTriangleFan(0, 2);
  device->DrawTriangleFan(0, 3);  // more than was loaded: ignored
  ASSERT_EQ(headless->Draws().size(), 1u);
  // This reference and the headless pointer belong to the device, so they must not be used after
  // the reset below.
  const auto& draw = headless->Draws()[0];
  EXPECT_EQ(draw.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(draw.vertices[2].x, 5);
  EXPECT_EQ(draw.texture, texture.get());
  EXPECT_EQ(draw.srcBlend, platform::BLEND_DESTCOLOR);
  EXPECT_EQ(draw.destBlend, platform::BLEND_ZERO);
  EXPECT_TRUE(draw.linearFilter);

  // Textures outlive their device with their texels.
  device.reset();
  EXPECT_EQ(platform::HeadlessDevice(), nullptr);
  EXPECT_EQ(texture->Width(), 4);
}

}  // namespace
