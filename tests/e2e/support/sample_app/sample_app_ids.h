// Control ids of the harness's sample window program, shared with its tests.
#pragma once

#define SAMPLE_DIALOG 100
#define SAMPLE_MESSAGE_BUTTON 101
#define SAMPLE_STATUS 102
#define SAMPLE_OPEN_FILE_BUTTON 103
#define SAMPLE_QUIT_BUTTON 104
#define SAMPLE_COUNT_BUTTON 105
#define SAMPLE_OPEN_SITE_BUTTON 106
#define SAMPLE_ERROR_BUTTON 107

// Exit code of the quit button; closing the window exits with 0.
#define SAMPLE_QUIT_EXIT_CODE 3
