# Paints a known screen, writes through DOS to the console (wrap at column
# 80, CR LF, backspace, the scroll at the last row, 02h with a bell), reads
# two bytes of standard input, then saves the 80x25 cells, the cursor row and
# column and the two bytes in SCREEN.BIN and ends with return code 42. Row 24 is painted in 07h, the attribute a scrolled-in
# row gets both from a BIOS that takes the cursor cell's and from DOSBox.
    .include "program_start.inc"

main:
    mov $0xB800, %ax
    mov %ax, %es
    xor %di, %di
    xor %bl, %bl                # row
1:  mov $0x10, %ah
    add %bl, %ah
    cmp $24, %bl
    jne 2f
    mov $0x07, %ah
2:  mov $'.', %al
    mov $80, %cx
    rep stosw
    inc %bl
    cmp $25, %bl
    jne 1b
    push %ds
    pop %es

    mov $0x02, %ah              # cursor to row 22, column 75
    xor %bh, %bh
    mov $0x164B, %dx
    int $0x10

    mov $0x40, %ah
    mov $1, %bx
    mov $text_end - text, %cx
    mov $text, %dx
    int $0x21

    mov $0x02, %ah
    mov $'!', %dl
    int $0x21
    mov $0x02, %ah
    mov $0x07, %dl
    int $0x21

    mov $0x03, %ah
    xor %bh, %bh
    int $0x10
    mov %dh, saved
    mov %dl, saved + 1
    mov $0x07, %ah              # two bytes of standard input: an extended key
    int $0x21
    mov %al, saved + 2
    mov $0x07, %ah
    int $0x21
    mov %al, saved + 3

    mov $0x3C, %ah
    xor %cx, %cx
    mov $name, %dx
    int $0x21
    mov %ax, %bx
    mov $0x40, %ah
    mov $4000, %cx
    xor %dx, %dx
    push %ds
    push $0xB800
    pop %ds
    int $0x21
    pop %ds
    mov $0x40, %ah
    mov $4, %cx
    mov $saved, %dx
    int $0x21
    mov $0x3E, %ah
    int $0x21
    mov $0x4C2A, %ax
    int $0x21

text:   .ascii "ABCDEFGHIJ\r\nxy\bz\r\nlast"
text_end:
name:   .asciz "SCREEN.BIN"
saved:  .byte 0, 0, 0, 0     # cursor row and column, the two input bytes
