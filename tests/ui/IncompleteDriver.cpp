// A driver library with one entry point only: the program must refuse to start with it.
#include "Vaskor_Declaracoes.h"

int32_t Vaskor_EnviaBuffer(const char*) {
    return 1;
}
