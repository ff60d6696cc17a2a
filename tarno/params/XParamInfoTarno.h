// The Tarno unit's parameter-info tables: the 16 Audio Unit parameters, the 362 device parameters
// with their ID dictionary, and the list texts of the indexed parameters. The design is the Pelko
// unit's (XParamInfoVanta) with the Tarno tables; only the list texts are served differently.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/params/XParamInfoVanta.h"

class XParamInfoTarno : public XParamInfoVanta {
public:
    XParamInfoTarno();

    // 65000 the preset numbers, 65001 and 65002 the effect types, 65009 and 65014 the bypass
    // pair, 65015 the processor modes; nothing for any other ID.
    std::optional<std::vector<std::string>> GetParameterValueStrings(std::uint32_t id) override;
};
