// The requests the editor sends: one frame each, laid out as the unit expects them.
#include <string>

#include "device/protocol/XDeviceMsgBase.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace {

// Message identifiers (proc IDs) of the requests.

// Names go to the unit in a 20-byte buffer: 19 characters and the NUL.
constexpr std::size_t kPresetNameBytes = 19;
// Names handed over as C strings fill at most 100 bytes with their NUL.
constexpr std::size_t kCStringNameBytes = 99;

// Keeps the low 16 bits of the value, passing through unsigned short so the bit pattern survives
// the narrowing. For example, 0x1ABCD becomes 0xABCD, which reads as a negative short.
short Int16(int value) {
    return static_cast<short>(static_cast<unsigned short>(value & 0xFFFF));
}
// Keeps the low 8 bits, so -1 becomes 0xFF and 300 becomes 0x2C (44).
unsigned char Byte(int value) {
    return static_cast<unsigned char>(value & 0xFF);
}

// The three wildcard IDs a who-am-I request carries as its payload.
void AddAnyUnit(qel::CZizez7TxSysexMsg& m) {
    m.AddByte(0x7F);
    m.AddByte(0x7F);
    m.AddByte(0x7F);
}

// The single-value form: one byte below 127 (negative values too, as their low byte), else 0x82
// and the low 16 bits; there is no 0x83 form.
void AddSingleValue(qel::CZizez7TxSysexMsg& m, int value) {
    // 126 goes out as the single byte 0x7E, while 127 already takes the long form 0x82 then
    // 0x007F. -2 goes out as 0xFE, and anything above 0xFFFF loses its upper bits in the Int16
    // step.
    if (value < 127) {
        m.AddByte(Byte(value));
    } else {
        m.AddByte(0x82);
        m.AddInt16(Int16(value));
    }
}

// The fields every object message starts with.
void AddObjectKey(qel::CZizez7TxSysexMsg& m, unsigned char a, unsigned char b, int c) {
    m.AddByte(a);
    m.AddByte(b);
    // The third key field is cut to 16 bits, so object numbers above 0xFFFF wrap.
    m.AddInt16(Int16(c));
}

}  // namespace

// --- parameters and GUI mode (only while MIDI handling is enabled) ---

void XDeviceMsgBase::Send_ParameterAsValue(int id, int position, int value) {
    // With MIDI handling off, the call returns at once: nothing is traced, built or queued, and no
    // later send repeats it.
    if (!mMIDIEnableFlag) return;
    // The name only feeds the trace below; it is empty when no library is attached.
    const std::string name = mLibrary ? mLibrary->GetParamQELName(id) : std::string();
    platform::trace("Send_ParameterAsValue QEL_Name = %s,  val=%d     id =%x, pos=%d,   \n",
                    name.c_str(), value, id, position);
    // The frame object lives until the function returns, so it spans the whole SendFrame call for
    // this id and position.
    const ParameterFrame frame(this, id, position);
    // The payload is the 16-bit id, the position byte, then the value in the single-value form
    // chosen by AddSingleValue.
    SendFrame(kProcParamValue, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(id));
        m.AddByte(Byte(position));
        AddSingleValue(m, value);
    });
}

// Unlike Send_ParameterAsValue, this always writes the 0x82 marker and 16 bits, even for small
// values. For example, 5 takes three value bytes instead of one.
void XDeviceMsgBase::Send_ParameterAsType(int id, int position, int value) {
    if (!mMIDIEnableFlag) return;
    platform::trace("XDeviceMsgBase::Send_ParameterAsType id =%x, pos=%d,  val=%x \n", id, position,
                    value);
    const ParameterFrame frame(this, id, position);
    SendFrame(kProcParamValue, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(id));
        m.AddByte(Byte(position));
        m.AddByte(0x82);
        m.AddInt16(Int16(value));
    });
}

// The switch travels as the enable-GUI parameter at unit position 0. Its value byte is written as
// is, without the single-value encoding.
void XDeviceMsgBase::Send_EnableGUIMode(unsigned char on) {
    if (!mMIDIEnableFlag) return;
    platform::trace("****** XDeviceMsgBase::Send_EnableGUIMode ******* \n");
    SendFrame(kProcParamValue, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(kParamID_EnableGUI));
        m.AddByte(0);
        m.AddByte(on);
    });
}

void XDeviceMsgBase::Send_RequestGUIMode() {
    if (!mMIDIEnableFlag) return;
    platform::trace("****** XDeviceMsgBase::Send_RequestGUIMode ******* \n");
    // The request names the same parameter and position as Send_EnableGUIMode, but carries no
    // value.
    SendFrame(kProcRequestParam, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(kParamID_EnableGUI));
        m.AddByte(0);
    });
}

// --- the program sent to the unit ---

void XDeviceMsgBase::Send_PresetStart(int bank, int index, const char* name, bool flag,
                                      int number) {
    platform::trace("XDeviceMsgBase::Send_PresetStart  \n");
    // The destination comes from the dialect, not from the fixed own address used by the parameter
    // requests.
    SendFrame(kProcPresetStart, mDialect.program, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddByte(Byte(bank));
        m.AddByte(Byte(index));
        // A null name is replaced with "UserPreset" before being written into the 19-character
        // name field.
        AddName(m, name ? std::string(name) : std::string("UserPreset"), kPresetNameBytes);
        m.AddByte(flag ? 1 : 0);
        m.AddByte(Byte(number));
        // When the dialect repeats the pair, the flag and number bytes appear twice and the frame
        // grows by two bytes.
        if (mDialect.presetStartRepeats) {
            m.AddByte(flag ? 1 : 0);
            m.AddByte(Byte(number));
        }
    });
}

// Called once per entry by SendParamMessage; a null message is ignored without a trace.
void XDeviceMsgBase::AddParamToPresetMessage(qel::CZizez7TxSysexMsg* msg, int id, int position,
                                             int value) {
    if (!msg) return;
    msg->AddInt16(Int16(id));
    msg->AddByte(Byte(position));
    // Without the 0x83 form a list value is written as a single value is.
    if (!mDialect.listHas24BitForm) {
        AddSingleValue(*msg, value);
        return;
    }
    // The list form: one byte below 0x80 (negative values too, as their low byte), 0x82 and 16
    // bits below 0x10000, else 0x83, the third byte and the low 16 bits.
    if (value < 0x80) {
        msg->AddByte(Byte(value));
    } else if (value < 0x10000) {
        msg->AddByte(0x82);
        msg->AddInt16(Int16(value));
    } else {
        // For example, 0x12345 goes out as 0x83, then 0x01, then the 16-bit 0x2345. Values at or
        // above 0x1000000 lose their top byte.
        msg->AddByte(0x83);
        msg->AddByte(Byte(value >> 16));
        msg->AddInt16(Int16(value));
    }
}

void XDeviceMsgBase::SendParamMessage(int count, const int* entries) {
    platform::trace("XDeviceMsgBase::SendParamMessage  paramCount=%d \n", count);
    // A negative count, missing entries with a positive count, or a count that does not fit the
    // signed 16-bit count field sends nothing. A count of 0 still sends a list holding only its
    // count.
    if (count < 0 || (count > 0 && !entries) || count > 0x7FFF) {
        platform::trace("ERROR XDeviceMsgBase::SendParamMessage  refused paramCount=%d \n", count);
        return;
    }
    SendFrame(kProcParamList, mDialect.program, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(count));
        for (int i = 0; i < count; ++i) {
            // Entries is a flat array of triples (id, position, value), so a count of 2 reads six
            // ints.
            AddParamToPresetMessage(&m, entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]);
        }
    });
}

void XDeviceMsgBase::Send_PresetEnd() {
    platform::trace("XDeviceMsgBase::Send_PresetEnd  \n");
    // The end marker carries no payload and uses the same dialect address as the start, so both
    // frames reach one destination.
    SendFrame(kProcPresetEnd, mDialect.program);
}

// --- identification and unit-wide requests ---

void XDeviceMsgBase::Send_Ack() {
    // The acknowledgement goes to any device with an empty payload.
    SendFrame(kProcAck, Address::anyDevice);
}

void XDeviceMsgBase::Send_RequestWhoAmI() {
    platform::trace("XDeviceMsgBase::Send_RequestWhoAmI  \n");
    // The dialect picks the address of the normal request, while the OS-update variant below
    // always uses the any-unit address; both carry the three 0x7F wildcards.
    SendFrame(kProcWhoAmIRequest, mDialect.whoAmIRequest, AddAnyUnit);
}

void XDeviceMsgBase::Send_RequestWhoAmI_OSUpdate() {
    SendFrame(kProcWhoAmIRequest, Address::anyUnit, AddAnyUnit);
}

void XDeviceMsgBase::Send_RequestConfig() {
    SendFrame(kProcRequestConfig, Address::own);
}

void XDeviceMsgBase::Send_RequestGlobalParameters() {
    platform::trace("XDeviceMsgBase::Send_RequestGlobalParameters   \n");
    SendFrame(kProcRequestGlobals, Address::own);
}

void XDeviceMsgBase::Send_RequestBulkDump() {
    // The payload is a single zero byte.
    SendFrame(kProcRequestBulkDump, Address::own, [](qel::CZizez7TxSysexMsg& m) { m.AddByte(0); });
}

void XDeviceMsgBase::Send_RequestParam(int id, int position) {
    platform::trace("XDeviceMsgBase::Send_RequestParam  \n");
    SendFrame(kProcRequestParam, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(id));
        m.AddByte(Byte(position));
    });
}

void XDeviceMsgBase::Send_RequestModifierLinkableList(int id) {
    platform::trace("##############XDeviceMsgBase::Send_RequestModifierLinkableList id=%d  \n", id);
    // The id is cut to 16 bits and is the whole payload.
    SendFrame(kProcRequestModifiers, Address::own,
              [&](qel::CZizez7TxSysexMsg& m) { m.AddInt16(Int16(id)); });
}

// --- presets and names ---

void XDeviceMsgBase::Send_MovePreset(unsigned char srcBank, unsigned char srcIndex,
                                     unsigned char dstBank, unsigned char dstIndex,
                                     const char* name, unsigned char flag) {
    platform::trace("XDeviceMsgBase::Send_MovePreset  \n");
    SendFrame(kProcMovePreset, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddByte(srcBank);
        m.AddByte(srcIndex);
        m.AddByte(dstBank);
        m.AddByte(dstIndex);
        // A null name becomes an empty one, written into the 99-byte C-string field rather than
        // the 19-byte preset field.
        AddName(m, name ? std::string(name) : std::string(), kCStringNameBytes);
        m.AddByte(flag);
    });
}

void XDeviceMsgBase::Send_RequestPreset(unsigned char bank, unsigned char index) {
    // Bank and index are sent as raw bytes, unchecked against the bank limits.
    platform::trace("XDeviceMsgBase::Send_PresetRequestr bank =%d, num=%d \n", bank, index);
    SendFrame(kProcRequestPreset, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddByte(bank);
        m.AddByte(index);
    });
}

void XDeviceMsgBase::Send_RequestPresetNames(unsigned char bank) {
    platform::trace("XDeviceMsgBase::Send_RequestPresetNames bank =%d, \n", bank);
    // The request carries only the bank byte.
    SendFrame(kProcRequestNames, Address::own, [&](qel::CZizez7TxSysexMsg& m) { m.AddByte(bank); });
}

void XDeviceMsgBase::Send_ReceivePresetName(unsigned char bank, unsigned char index,
                                            const std::string& name) {
    platform::trace("XDeviceMsgBase::Send_ReceivePresetName  \n");
    SendFrame(kProcPresetName, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddByte(bank);
        m.AddByte(index);
        // The name goes into the 19-character field, the same one the preset start uses.
        AddName(m, name, kPresetNameBytes);
    });
}

void XDeviceMsgBase::Send_ReceiveUserPresetTable(const unsigned char* table, unsigned char n) {
    platform::trace("XDeviceMsgBase::Send_ReceiveUserPresetTable  tsize=%d \n", n);
    // A null table is refused only when n is positive; with n of 0 an empty table is still sent.
    if (n > 0 && !table) {
        platform::trace("ERROR XDeviceMsgBase::Send_ReceiveUserPresetTable  refused: no table \n");
        return;
    }
    // The one message in the three-byte manufacturer form: 00, then the ID as a 16-bit value.
    SendFrame(
        kProcUserPresetTable, Address::anyDevice,
        [&](qel::CZizez7TxSysexMsg& m) {
            // The payload is a 1, then the count, then exactly n bytes of the table. Because n is
            // an unsigned char, the table holds at most 255 bytes.
            m.AddByte(1);
            m.AddByte(n);
            for (int i = 0; i < n; ++i)
                m.AddByte(table[i]);
        },
        true);
}

// --- firmware ---

void XDeviceMsgBase::Send_StartOSDownload() {
    platform::trace("XDeviceMsgBase::Send_StartOSDownload  \n");
    // The download start and the sector messages all take the firmware address from the dialect,
    // so they reach one destination.
    SendFrame(kProcStartOSDownload, mDialect.firmware,
              [](qel::CZizez7TxSysexMsg& m) { m.AddByte(0); });
}

void XDeviceMsgBase::Send_RequestSectorOrder() {
    platform::trace("XDeviceMsgBase::Send_RequestSectorOrder  \n");
    SendFrame(kProcRequestSectorOrder, mDialect.firmware);
}

void XDeviceMsgBase::Send_SectorData(int /*version*/, int address, int count,
                                     const unsigned char* data) {
    platform::trace("XDeviceMsgBase::Send_SectorData  addr=%d,   datacount=%d,   data*=%d   \n",
                    address, count, (data && count > 0) ? data[0] : 0);
    // The count must fit the signed 16-bit field below, and data is required whenever bytes are
    // due.
    if (count < 0 || count > 0x7FFF || (count > 0 && !data)) {
        platform::trace("ERROR XDeviceMsgBase::Send_SectorData  refused datacount=%d \n", count);
        return;
    }
    SendFrame(kProcSectorData, mDialect.firmware, [&](qel::CZizez7TxSysexMsg& m) {
        // The address goes out in full 32 bits, then the 16-bit count, then exactly count raw
        // bytes; the version argument plays no part.
        m.AddInt32(address);
        m.AddInt16(Int16(count));
        m.AddData(data, static_cast<unsigned long>(count));
    });
}

// --- objects (nothing in the editor sends these; kept for the unit's protocol) ---

void XDeviceMsgBase::Send_RequestObjectNames(unsigned char a, unsigned char b) {
    platform::trace("XDeviceMsgBase::Send_RequestObjectNames  \n");
    // Every object message goes to any device rather than to the own address.
    SendFrame(kProcRequestObjectNames, Address::anyDevice, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddByte(a);
        m.AddByte(b);
    });
}

void XDeviceMsgBase::Send_RequestObject(unsigned char a, unsigned char b, int c) {
    platform::trace("XDeviceMsgBase::Send_RequestObject  \n");
    // The payload is only the key: two bytes and the 16-bit third field.
    SendFrame(kProcRequestObject, Address::anyDevice,
              [&](qel::CZizez7TxSysexMsg& m) { AddObjectKey(m, a, b, c); });
}

void XDeviceMsgBase::Send_MoveObject(unsigned char a, unsigned char b, int c, unsigned char d,
                                     int e, const char* name) {
    platform::trace("XDeviceMsgBase::Send_MoveObject  \n");
    SendFrame(kProcMoveObject, Address::anyDevice, [&](qel::CZizez7TxSysexMsg& m) {
        // After the key come the d byte, the 16-bit e and the name in the 99-byte field, with a
        // null name sent as empty.
        AddObjectKey(m, a, b, c);
        m.AddByte(d);
        m.AddInt16(Int16(e));
        AddName(m, name ? std::string(name) : std::string(), kCStringNameBytes);
    });
}

void XDeviceMsgBase::Send_DeleteObject(unsigned char a, unsigned char b, int c) {
    platform::trace("XDeviceMsgBase::Send_DeleteObject  \n");
    // Deletion carries the same key layout as Send_RequestObject and nothing more.
    SendFrame(kProcDeleteObject, Address::anyDevice,
              [&](qel::CZizez7TxSysexMsg& m) { AddObjectKey(m, a, b, c); });
}
