// TarnoEditor's Audio Unit: the editor Audio Unit of the shared code (EditorAUVanta) for the Tarno
// unit: 16 parameters, the Tarno device library, a 96-byte saved block with the connected unit's
// position, and the custom properties as the Tarno build serves them (labels of its 16
// parameters, no effect-name list (70014), the host's GUI-mode-off request (95015) accepted
// without effect). Its view is 'TrnV'.
//
// A type selector (parameters 1 and 2) takes only the positions of the effect list, 0..31: any
// other value, or one that is not a number, is refused before it is stored or sent.
#pragma once

#include "editor/au/EditorAUVanta.h"
#include "tarno/editor/TarnoStateBlock.h"

class XDeviceLibTarno;

class EditorAUTarno : public EditorAUVanta {
public:
    explicit EditorAUTarno(platform::au::ComponentInstance inComponentInstance);

    OSStatus SetParameter(ParameterId id, Scope scope, Element element, float value,
                          std::uint32_t bufferOffsetInFrames) override;
    OSStatus GetParameterValueStrings(Scope scope, ParameterId id,
                                      std::vector<std::string>* outStrings) override;

    OSStatus RestoreState(const platform::cf::Dictionary& inData) override;
    OSStatus NewFactoryPresetSet(const platform::au::Preset& inNewFactoryPreset) override;

    OSStatus GetPropertyInfo(PropertyId id, Scope scope, Element element,
                             std::uint32_t& outDataSize, bool& outWritable) override;
    OSStatus GetProperty(PropertyId id, Scope scope, Element element, void* outData) override;
    OSStatus SetProperty(PropertyId id, Scope scope, Element element, const void* inData,
                         std::uint32_t inDataSize) override;

    XDeviceLibTarno* GetDevLib() const;
    const tarno::EditorStateBlock& GetStateBlock() const { return mTarnoBlock; }

protected:
    platform::cf::Data EncodedStateBlock() const override;

private:
    // The state block's values to the Audio Unit, through SetParameter, in index order.
    void ApplyTarnoBlock();
    // Connects the unit a restored document names: the only unit present, else (while none is
    // connected) the saved position when it names a present unit, else the first unit; nothing
    // when there is no unit at all (the view then says so).
    void ConnectSavedDevice(int savedIndex);

    tarno::EditorStateBlock mTarnoBlock{};
    std::array<tarno::EditorStateBlock, 10> mTarnoFactoryPresets{};
};
