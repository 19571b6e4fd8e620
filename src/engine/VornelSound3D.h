// TVornelSound3D: the sound component. It owns three lists: audio paths (output channels of
// the mixer), sound effects (wave files, loaded on their first play) and music modules
// (VornelMusic.h). A sound plays on a path picked by index or from a pool; overlapping plays
// mix. The component owns the audio output (the device and its mixer); every failure is a
// SoundError with a fixed message, which the application's default handler shows.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/VornelMusic.h"
#include "platform/Audio.h"

namespace engine {

class SoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TAudioPathType { apt3D, aptMono, aptStereo };
enum TAudioPathPool { appUseIndex, app3D, appMono, appStereo };

class TVornelSound3D;
class TSoundListItem;

// A list of owned items in creation order, looked up by exact (case-sensitive) name.
template <typename Item>
class TItemList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  Item* Items(int index) const {
    return index >= 0 && index < Count() ? items_[index].get() : nullptr;
  }
  Item* Find(const std::string& name) const {
    for (const auto& item : items_) {
      if (item->Name == name) return item.get();
    }
    return nullptr;
  }

 protected:
  std::vector<std::unique_ptr<Item>> items_;
};

class TAudioPathListItem {
 public:
  explicit TAudioPathListItem(TVornelSound3D& owner) : owner_(owner) {}
  TAudioPathListItem(const TAudioPathListItem&) = delete;
  TAudioPathListItem& operator=(const TAudioPathListItem&) = delete;

  std::string Name;
  TAudioPathType AudioPathType = apt3D;
  bool Pool = false;
  int Channels = 16;

  int Frequency() const { return frequency_; }
  // f < 0 counts as 0 (the path's own rate); an unchanged value does nothing.
  void SetFrequency(int f);
  // Hundredths of a decibel, -10000..0.
  int Volume() const { return volume_; }
  // v in 0..100 (clamped) becomes v * 100 - 10000 hundredths of a decibel.
  void SetVolume(int v);
  float PositionX() const { return positionX_; }
  float PositionY() const { return positionY_; }
  float PositionZ() const { return positionZ_; }
  void SetPosition(float x, float y, float z);
  // Gives the mixer the path's volume times the player's effects volume.
  void ApplyGain();

  // Created by TVornelSound3D::CreateAudioPaths; the mixer's path number, or -1.
  bool Created() const { return mixerPath_ >= 0; }
  int MixerPath() const { return mixerPath_; }
  void Create();

  // The sound last started on this path (not owned) and when, in multimedia-timer ms.
  TSoundListItem* CurrentSound = nullptr;
  std::uint32_t StartTime = 0;
  // The listener position last set on this path.
  float ListenerX = 0, ListenerY = 0, ListenerZ = 0;

 private:
  TVornelSound3D& owner_;
  int mixerPath_ = -1;
  int frequency_ = 22050;
  int volume_ = 0;
  float positionX_ = 0, positionY_ = 0, positionZ_ = 0;
};

class TAudioPathListCollection : public TItemList<TAudioPathListItem> {
 public:
  explicit TAudioPathListCollection(TVornelSound3D& owner) : owner_(owner) {}
  TAudioPathListItem* Add();
  void Clear();
  // Per path type (apt3D, aptMono, aptStereo): where the next pool search starts.
  int LastPick[3] = {0, 0, 0};

 private:
  TVornelSound3D& owner_;
};

class TSoundListItem {
 public:
  explicit TSoundListItem(TVornelSound3D& owner) : owner_(owner) {}
  ~TSoundListItem();
  TSoundListItem(const TSoundListItem&) = delete;
  TSoundListItem& operator=(const TSoundListItem&) = delete;

  std::string Name;
  // Relative to the working directory, Windows style; changing it does not reload.
  std::string FileName;
  int Volume = 100;   // 0..100
  int Frequency = 0;  // 0 keeps the file's rate
  int Pan = 0;        // stored, not applied
  float SoundPositionX = 0, SoundPositionY = 0, SoundPositionZ = 0;
  int AudioPathIndex = 0;
  TAudioPathPool AudioPathPool = appUseIndex;

  bool Loaded() const { return loaded_; }
  bool Loop() const { return loop_; }
  // Changing either of these on a loaded sound changes the repeats of its next plays.
  void SetLoop(bool value);
  std::uint32_t RepeatCount() const { return repeatCount_; }
  void SetRepeatCount(std::uint32_t value);

  // The loaded wave and its mixer tag (every play of this sound carries the tag).
  bool HasSegment() const { return segment_ != nullptr; }
  std::uint64_t SegmentTag() const { return tag_; }
  // Extra plays after the first: -1 forever.
  int SegmentRepeats() const { return repeats_; }
  TAudioPathListItem* LastPath = nullptr;

 private:
  friend class TVornelSound3D;
  void ApplyRepeats();

  TVornelSound3D& owner_;
  bool loaded_ = false;
  bool loop_ = false;
  std::uint32_t repeatCount_ = 0;
  std::shared_ptr<const platform::Wave> segment_;
  std::uint64_t tag_ = 0;
  int repeats_ = 0;
};

class TSoundListCollection : public TItemList<TSoundListItem> {
 public:
  explicit TSoundListCollection(TVornelSound3D& owner) : owner_(owner) {}
  TSoundListItem* Add();
  // Destroys one item: it leaves every path's CurrentSound, then unloads.
  void Delete(int index);
  void Clear();

 private:
  TVornelSound3D& owner_;
};

class TVornelSound3D {
 public:
  // Opens the output of the current back end; without a usable device the game is silent.
  TVornelSound3D();
  explicit TVornelSound3D(std::unique_ptr<platform::AudioOutput> output);
  ~TVornelSound3D();
  TVornelSound3D(const TVornelSound3D&) = delete;
  TVornelSound3D& operator=(const TVornelSound3D&) = delete;

  // The game's lists as the main form stores them: one stereo path "path" with 32 channels,
  // the thirteen sounds and the three modules.
  void LoadFormSettings();

  TAudioPathListCollection& AudioPathList() { return paths_; }
  TSoundListCollection& SoundList() { return sounds_; }
  TModListCollection& ModList() { return modules_; }

  float ListenerPositionX() const { return listenerX_; }
  float ListenerPositionY() const { return listenerY_; }
  float ListenerPositionZ() const { return listenerZ_; }
  void SetListenerPositionX(float value);
  void SetListenerPositionZ(float value);

  // The levels of the two buses of the mix, in hundredths of a decibel (0: as recorded): every
  // sound effect is scaled by the first, every music module by the second.
  void SetBusLevels(int effects, int music);
  int EffectsLevel() const { return effectsLevel_; }
  int MusicLevel() const { return musicLevel_; }
  // The mix at the default volumes, as the form stores it: the effects under the music, so
  // that a busy level sounds about as loud as the menus and the music is heard under play.
  static constexpr int kEffectsLevel = -700;
  static constexpr int kMusicLevel = 300;

  void CreateAudioPaths();
  // Starts the sound (loading it first if needed); returns the path used, or nullptr.
  // nullptr plays nothing.
  TAudioPathListItem* Play(TSoundListItem* sound);
  void Stop(TSoundListItem* sound);
  void Load(TSoundListItem* sound);
  void Unload(TSoundListItem* sound);
  // Play(SoundList().Find(name)); an unknown name is silent.
  void PlaySound(const std::string& name) { Play(sounds_.Find(name)); }

  // The music modules by name, for the form: an unknown name does nothing.
  void PlayModule(const std::string& name);
  void StopModule(const std::string& name);
  // Stops playback, ends the module's refill thread and releases the module.
  void CloseModule(const std::string& name);

  // The player's volumes, 0..100 (clamped): a factor on every path and on the music as it is
  // rendered, applied at once to what is playing; 0 is silence, 100 the level of the data.
  void SetEffectsVolume(int percent);
  int EffectsVolume() const { return effectsVolume_; }
  void SetMusicVolume(int percent);
  int MusicVolume() const { return musicVolume_; }
  // The amplitude factor of a volume: its square, close to how loud the steps sound.
  static float VolumeFactor(int percent);

  // Set by the form as it starts tearing down (its components are then going away).
  void MarkDestroying() { destroying_ = true; }
  bool Destroying() const { return destroying_; }

  platform::AudioOutput& Output() { return *output_; }
  platform::AudioMixer& Mixer() { return output_->Mixer(); }

 private:
  void SetListener();
  TAudioPathListItem* ChoosePath(TSoundListItem& sound);
  bool PathBusy(TAudioPathListItem& path);

  std::unique_ptr<platform::AudioOutput> output_;
  TAudioPathListCollection paths_{*this};
  TSoundListCollection sounds_{*this};
  TModListCollection modules_{*this};
  float listenerX_ = 0, listenerY_ = 0, listenerZ_ = 0;
  int effectsLevel_ = 0;
  int musicLevel_ = 0;
  bool destroying_ = false;
  int effectsVolume_ = 100;
  // Read by the modules' refill threads.
  std::atomic<int> musicVolume_{100};
};

}  // namespace engine
