#include "sim_line.h"

#include "link/serial_io.h"

bool OpenDeviceLine(SimLine& line, const std::string& name, unsigned baud, int parity, int stopBits)
{
    // The core's stop-bit argument is the window's list index: 1 means two.
    if (!OpenPort(line.port, name, baud, parity, stopBits == 2 ? 1 : 0))
        return false;
    line.isPty = false;
    line.path = SerialDevicePath(name);
    return true;
}

bool WriteLine(SimLine& line, const std::uint8_t* data, std::size_t n)
{
    return SerialWriteAll(line.port, data, static_cast<std::uint32_t>(n)) == TRUE;
}
