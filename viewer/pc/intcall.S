/* intcall(vector, in, out): the one door to the BIOS, DOS and the mouse
   driver. Loads the registers of `in`, raises the interrupt and stores every
   register and the flags into `out` (which may be `in`). Arguments arrive as
   regparm(3): EAX the vector, EDX `in`, ECX `out`. ES comes from `in` and is
   set back to DS afterwards, since compiled code relies on ES = DS. Register
   offsets follow struct biosregs in pc/intcall.h. */
	.code16
	.text
	.globl intcall
intcall:
	pushal
	pushl	%ecx			/* out */
	cmp	$0x10, %al
	mov	$int_10h, %bx
	je	1f
	cmp	$0x11, %al
	mov	$int_11h, %bx
	je	1f
	cmp	$0x21, %al
	mov	$int_21h, %bx
	je	1f
	mov	$int_33h, %bx
1:	pushw	%bx			/* the stub that raises the interrupt */
	mov	%dx, %si
	movw	36(%si), %es
	movl	0(%si), %edi
	movl	8(%si), %ebp
	movl	16(%si), %ebx
	movl	20(%si), %edx
	movl	24(%si), %ecx
	movl	28(%si), %eax
	movl	4(%si), %esi
	callw	*(%esp)
	pushfl
	pushw	%es
	pushl	%esi
	movl	12(%esp), %esi		/* out, behind ESI, ES, flags and the stub */
	popl	4(%si)
	movl	%edi, 0(%si)
	movl	%ebp, 8(%si)
	movl	%ebx, 16(%si)
	movl	%edx, 20(%si)
	movl	%ecx, 24(%si)
	movl	%eax, 28(%si)
	popw	36(%si)
	popl	40(%si)
	addl	$6, %esp		/* the stub and out */
	push	%ds
	pop	%es
	popal
	retl

int_10h: int	$0x10
	ret
int_11h: int	$0x11
	ret
int_21h: int	$0x21
	ret
int_33h: int	$0x33
	ret

/* initregs(regs): every register 0, DS and ES the program's own segment.
   regparm(3): EAX the block. */
	.globl _Z8initregsP8biosregs
_Z8initregsP8biosregs:
	pushl	%edi
	mov	%ax, %di
	mov	$11, %cx
	xorl	%eax, %eax
	rep stosl
	mov	%ds, %ax
	mov	%ax, 36 - 44(%di)
	mov	%ax, 38 - 44(%di)
	popl	%edi
	retl

	.section .note.GNU-stack, "", @progbits
