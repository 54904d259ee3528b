/* A tiny C host built against an installed npar: it links the library and calls its exports. */
#include <cf_exports.h>
#include <stdio.h>

int main(void) {
    int32_t status = 0;
    if (cf_initialise(NULL) != 2) return 1;                 /* a null host is refused */
    if (cf_cleanup() != 0) return 2;
    if (cf_destroy_component(NULL) != 2) return 3;          /* so is a null component */
    if (cf_component_getMessages(NULL, NULL, 0, NULL, &status) != 9) return 4;
    puts("npar linked");
    return 0;
}
