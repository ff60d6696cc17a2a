// One VST program of a wrapper: a value per parameter and a name of at most 23 characters.
#pragma once

#include <cstddef>
#include <vector>

class WrapperProgram {
public:
    static constexpr std::size_t kNameSize = 24;

    explicit WrapperProgram(int numParams);
    virtual ~WrapperProgram() = default;

    virtual float getParameter(int index) const;
    virtual void setParameter(int index, float value);
    virtual void getAllParams(float* out) const;
    virtual void setAllParams(const float* in);
    virtual void zeroAllParams();

    const char* getName() const { return mName; }
    // Copies at most 23 characters.
    void setName(const char* name);
    int size() const { return static_cast<int>(mValues.size()); }

private:
    std::vector<float> mValues;
    char mName[kNameSize] = "Init";
};
