# A program that does one thing per trigger key: the test pokes a request
# (an operation and registers), queues any byte, runs, and reads the results.
# Operations: 0 int `vector` with AX..DX and ES loaded; 1 store AL at ES:BX;
# 2 hang; 3 in AL from port DX; 4 out AL to port DX; 5 lower SP by CX for one
# block; 6 poll like a viewer's key reader (DOS 0Bh, and with CX not 0 the
# left button), leaving the key or 'M' in res_ax. FFh: nothing (the op after
# a request has run, so bytes left in the queue cannot repeat it). 7: jump
# to CX:BX.
    .include "program_start.inc"

main:
    mov %sp, entry_sp
    mov %cs, entry_cs
    mov %ds, entry_ds
    mov %es, entry_es
    mov %ss, entry_ss
    call after_call
after_call:
    popw entry_ip
    pushf
    popw entry_flags

done:
    movb $0xFF, op          # each request runs once; later triggers do nothing
next:
    mov $0x07, %ah          # the trigger: the program is idle here
    int $0x21
    mov op, %al
    cmp $0xFF, %al
    je next
    cmp $1, %al
    je store
    cmp $2, %al
    je hang
    cmp $3, %al
    je port_in
    cmp $4, %al
    je port_out
    cmp $5, %al
    je deep_stack
    cmp $6, %al
    je poll
    cmp $7, %al
    je far_jump

    mov vector, %al
    mov %al, int_insn + 1   # any vector, chosen at run time
    mov req_ax, %ax
    mov req_bx, %bx
    mov req_cx, %cx
    mov req_dx, %dx
    mov req_es, %es
    jmp int_insn            # a fresh block sees the patched byte
int_insn:
    .byte 0xCD, 0x00
    pushf
    mov %ax, res_ax
    mov %bx, res_bx
    mov %cx, res_cx
    mov %dx, res_dx
    mov %es, res_es
    popw res_flags
    push %ds
    pop %es
    jmp done

store:
    mov req_es, %es
    mov req_bx, %bx
    mov req_ax, %ax
    mov %al, %es:(%bx)
    push %ds
    pop %es
    jmp done

hang:
    jmp hang

port_in:
    mov req_dx, %dx
    xor %ax, %ax
    in %dx, %al
    mov %ax, res_ax
    jmp done

port_out:
    mov req_dx, %dx
    mov req_ax, %ax
    out %al, %dx
    jmp done

deep_stack:
    mov %sp, %si
    sub req_cx, %sp
    jmp 1f
1:  mov %si, %sp
    jmp done

far_jump:
    ljmp *req_bx

poll:
    mov $0x0B, %ah
    int $0x21
    cmp $0xFF, %al
    je poll_key
    cmpw $0, req_cx
    je poll
    mov $5, %ax
    xor %bx, %bx
    int $0x33
    test %bx, %bx
    jz poll
    movw $'M', res_ax
    jmp done
poll_key:
    mov $0x07, %ah
    int $0x21
    xor %ah, %ah
    mov %ax, res_ax
    jmp done

    .globl op, vector, req_ax, req_bx, req_cx, req_dx, req_es
    .globl res_ax, res_bx, res_cx, res_dx, res_es, res_flags, buf
    .globl after_call, entry_sp, entry_cs, entry_ds, entry_es, entry_ss, entry_ip, entry_flags
op:       .byte 0xFF
vector:   .byte 0
req_ax:   .word 0
req_bx:   .word 0
req_cx:   .word 0
req_dx:   .word 0
req_es:   .word 0
res_ax:   .word 0
res_bx:   .word 0
res_cx:   .word 0
res_dx:   .word 0
res_es:   .word 0
res_flags: .word 0
entry_sp: .word 0
entry_cs: .word 0
entry_ds: .word 0
entry_es: .word 0
entry_ss: .word 0
entry_ip: .word 0
entry_flags: .word 0
buf:      .space 256
