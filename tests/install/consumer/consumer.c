/* SPDX-License-Identifier: MIT */
/* A point-of-sale program in miniature: one line through the installed driver library. */
#include <Vaskor_Declaracoes.h>
#include <stdio.h>

int main(void) {
    char reply[201];
    int32_t result = Vaskor_EnviaBuffer("Vaskor instalado\r\n");
    Vaskor_RetornoImpressora(reply);
    printf("%d %s\n", (int)result, reply);
    return result == 1 ? 0 : 1;
}
