// "hiscore.dat": the best full-game score per level and the best practice score per stage and level.
#pragma once

// Fills hiscore and practiceBest from the file, or with the defaults when it cannot be read.
void ReadHiscoreFile();
// Writes hiscore and practiceBest; a failed write leaves the old file as it was.
void WriteHiscoreFile();
