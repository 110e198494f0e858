#pragma once
// What the kernel reports about a terminal's line, read with termios2 so that
// free baud rates (14400, 56000) show as they are. Flag words use the same bit
// values as <termios.h>.
struct LineProbe {
    bool ok = false;
    unsigned inSpeed = 0;
    unsigned outSpeed = 0;
    unsigned iflag = 0;
    unsigned oflag = 0;
    unsigned cflag = 0;
    unsigned lflag = 0;
    unsigned char vmin = 0;
    unsigned char vtime = 0;
    unsigned char vstart = 0;
    unsigned char vstop = 0;
};

LineProbe ProbeLine(int fd);
