import type { CopyTable } from "./en";

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

const es: CopyTable = {
  core: {
    persistIncomplete: "No se sobrescribirá el trabajo guardado con datos incompletos.",
    persistVersion:
      "Este trabajo guardado necesita otra versión de Orvanet. Se ha conservado; usa la versión de la aplicación correspondiente o contacta con soporte.",
    persistMigrationUnverified: "No se pudo verificar la migración de la cuenta guardada. Inténtalo de nuevo.",
    persistLegacyQuarantined:
      "Se ha guardado aparte una copia de seguridad antigua del espacio de trabajo porque no se puede verificar su conexión con la empresa. No se ha subido. Contacta con soporte para recuperarla.",
    secureUnreadable: "Los datos guardados de forma segura no se pueden leer. Tus datos se han conservado.",
    secureVersion: "Los datos guardados antiguos necesitan una versión compatible de Orvanet. Tus datos se han conservado.",
    secureTwoCopies:
      "Se encontraron dos copias guardadas distintas. Ambas se han conservado; contacta con soporte antes de continuar.",
    secureUnconfirmed:
      "El almacenamiento seguro no pudo confirmar la copia guardada. Tus datos originales se han conservado.",
    feedbackDismiss: "Cerrar confirmación",
    draftWorkspaceClosed: "El espacio de borradores se ha cerrado.",
    draftWorkspaceChanged: "El espacio de borradores ha cambiado.",
    bootSignInFailed: "No se pudo completar el inicio de sesión.",
    bootStorageFailed: "No se pudo abrir el almacenamiento seguro.",
    bootTryAgainHint: "Inténtalo de nuevo.",
    bootPreserved: "Tu trabajo guardado se ha conservado.",
    updateWorkChanged:
      "Tu trabajo cambió mientras se preparaba la actualización. Inténtalo de nuevo cuando termines de editar.",
    updateInstallFailed: "No se pudo instalar la actualización. Tu trabajo se ha mantenido.",
    draftOtherAccount: "Este borrador pertenece a otra cuenta.",
    noAccess: "Ya no tienes acceso a este elemento.",
    replyNotSaved: "Esta respuesta no está guardada en este dispositivo. Mantén Orvanet abierto e inténtalo de nuevo.",
    secureStorageFailed: "El almacenamiento seguro de sesiones no pudo confirmar este cambio. Inténtalo de nuevo.",
    secureSessionUnavailable: "El almacenamiento seguro de sesiones solo está disponible en la aplicación de Orvanet.",
    signInExpiredCode: "Ese inicio de sesión ha caducado. Pide un código nuevo.",
    uploadFailedShort: "Ese archivo no se subió.",
    photoSaveFailed: "No se pudo guardar tu foto. Inténtalo de nuevo.",
    logoSaveFailed: "No se pudo guardar el logotipo de la empresa. Inténtalo de nuevo.",
    actionNotSaved: "Esta acción no está guardada en este dispositivo. Mantén Orvanet abierto e inténtalo de nuevo.",
    actionIncomplete: "Esta acción guardada está incompleta. Revisa el elemento e inténtalo de nuevo.",
    itemChanged: "Este elemento ha cambiado. Revísalo antes de intentarlo de nuevo.",
    signInExpiredWork: "Tu sesión ha caducado. Tu trabajo sin enviar está guardado en este dispositivo.",
    notifyTitle: "Orvanet",
    notifyTitleUrgent: "Orvanet · Actualización urgente",
    notifyWaiting: (n) => `${plural(n, "actualización te espera", "actualizaciones te esperan")}. Abre Orvanet para leer.`,
    notifyArrived: (n) => plural(n, "cosa ha llegado", "cosas han llegado"),
    notifyCompleted: (n) => plural(n, "cosa que enviaste se ha completado", "cosas que enviaste se han completado"),
    notifyReplies: (n) => plural(n, "respuesta nueva", "respuestas nuevas"),
    notifyMentions: (n) => plural(n, "mención", "menciones"),
    notifyHanded: (n) => plural(n, "cosa que enviaste ha cambiado de manos", "cosas que enviaste han cambiado de manos")
  },
  shell: {
    savedUnreadable: "No se pudo leer el trabajo guardado. Se ha conservado.",
    recovered: "El trabajo guardado se recuperó de la copia de seguridad cifrada. Revisa tus cambios más recientes.",
    saveFailed:
      "Este dispositivo no pudo guardar tus cambios. Mantén Orvanet abierto mientras lo vuelve a intentar.",
    updateReady: "Hay una actualización lista. La instalación puede cerrar Orvanet. ",
    installUpdate: "Instalar actualización",
    preparingUpdate: "Preparando la actualización…",
    installingUpdate: "Instalando la actualización. Mantén Orvanet abierto.",
    updateInstalled: "Actualización instalada. ",
    restartNow: "Reiniciar Orvanet ahora",
    productName: "Orvanet",
    openingSavedWork: "Abriendo tu trabajo guardado…",
    openingStaffConsole: "Abriendo la consola del personal…",
    tryAgain: "Intentar de nuevo",
    backToSignIn: "Volver al inicio de sesión",
    dismiss: "Cerrar",
    companyNotOpened: "No se pudo abrir esa empresa.",
    settingsNotRefreshed: "No se pudieron actualizar los ajustes de la empresa. Los cambios necesitan conexión.",
    emailLinksUnavailable: "No se pueden abrir los enlaces del correo. Introduce el código de seis dígitos.",
    expiredSignInStuck:
      "No se pudo eliminar tu sesión caducada del almacenamiento seguro. Desbloquea el llavero del sistema y reinicia Orvanet para intentarlo de nuevo. Tu trabajo se conserva.",
    linkChecking: "Conectando para comprobar el acceso a la publicación enlazada…",
    linkUnavailable:
      "Esta publicación no está disponible para esta cuenta. Puede que se haya eliminado o que tu acceso haya cambiado.",
    reviewLinkUnavailable:
      "Este enlace de revisión no está disponible para esta cuenta. Inicia sesión en su empresa para abrirlo.",
    subjectsMembersOnly: "Los temas los gestionan los miembros de la empresa.",
    subjectGoneChoose: "Este tema ya no está disponible. Elige otro tema.",
    owns: (owner, subject) => `${owner} se encarga de ${subject}.`,
    someone: "alguien",
    draftGone:
      "Este borrador ya no está disponible. Cierra esta ventana y revisa «En espera» antes de intentarlo de nuevo.",
    trySavingAgain: "Intentar guardar de nuevo",
    notMine: "No es mío",
    senderOnlyChoose: "Solo el remitente puede elegir un tema para este elemento sin asignar.",
    subjectGone: "Este tema ya no está disponible.",
    moveRequested: (subject) => `Traslado a ${subject} solicitado. Esperando confirmación.`,
    hiddenOnDevice: "Oculto en este dispositivo. Restáuralo desde Archivo → Ocultos.",
    conversationRestored: "Conversación restaurada.",
    hidePrefFailed: "No se pudo guardar esta preferencia de visibilidad. Inténtalo de nuevo.",
    attentionLabel: "Acciones que necesitan atención",
    attentionFile: "Archivo",
    reviewItem: "Revisar elemento",
    showIntroAgain: "Mostrar de nuevo la introducción",
    requestNewSignIn: "Pide un nuevo correo de inicio de sesión en esta aplicación.",
    openingCompany: "Abriendo tu empresa",
    connectToOpen:
      "Conéctate para abrir esta empresa por primera vez. Tu trabajo guardado se queda en este dispositivo.",
    loadingCompany: "Cargando tu empresa y sus temas…",
    tryConnectionAgain: "Reintentar la conexión",
    signOutDevice: "Cerrar sesión en este dispositivo",
    signOutFailed: "No se pudo guardar el cierre de sesión. Inténtalo de nuevo.",
    accountChanged: "La cuenta ha cambiado",
    privacyCleanup:
      "La limpieza de privacidad debe terminar antes de cambiar de espacio de trabajo. Inténtalo de nuevo en breve.",
    companySignedOut: "Esa empresa ya no tiene la sesión iniciada en este dispositivo.",
    slackClaimStart: "Termina de conectar ",
    slackClaimEnd: " desde Slack: a un clic.",
    openConnections: "Abrir Conexiones",
    peopleIntro: "Gestiona personas, agentes y su acceso.",
    setUpCompany: "Configurar empresa",
    addPeople: "Añadir personas",
    backTo: (place) => `Volver a ${place}`,
    backToSearch: "Volver a la búsqueda",
    yourCompany: "Tu empresa",
    thisCompany: "Esta empresa",
    anotherCompany: "Otra empresa",
    requestGone: "Esta solicitud ya no está disponible.",
    notificationFailed: "No se pudo mostrar una notificación. Tu trabajo sigue en Orvanet.",
    membersOnly: "Solo los miembros de la empresa pueden gestionar la empresa.",
    subjectDraftInvalid: "Usa un nombre de tema de hasta 60 caracteres y entre 1 y 100 responsables.",
    chooseActiveOwners: "Elige responsables activos de esta empresa.",
    subjectExists: "Ya existe un tema con este nombre en este grupo.",
    subjectNameTooLong: "Usa un nombre de tema de hasta 60 caracteres.",
    subjectNameUsed: "Ese nombre de tema ya se usa en este grupo.",
    subjectArchived: "Tema archivado. Sus conversaciones siguen legibles en Archivados.",
    grantAccessFirst: "Da acceso a este tema a los colaboradores antes de asignarles la responsabilidad.",
    grantAccessFallback: "Da a este colaborador acceso al tema antes de asignarlo como suplente.",
    authorOnlyCreate: "Solo el autor puede crear un tema para este elemento sin asignar.",
    subjectChanged:
      "Los datos de este tema han cambiado. Elígelo en la lista de temas para revisar los responsables actuales.",
    adminsOnlyAccess: "Solo los administradores de la empresa pueden cambiar el acceso.",
    adminsOnlyAdmin: "Solo los administradores de la empresa pueden cambiar quién es administrador.",
    frameSignedIn: "Tu espacio de trabajo está abierto.",
    frameSignedOut: "No has iniciado sesión."
  },
  companies: {
    full: (limit) => `Este dispositivo ya tiene ${limit} empresas. Cierra sesión en una primero.`,
    vaultFull: "El almacenamiento seguro de este dispositivo no puede guardar otra empresa. Cierra sesión en una primero.",
    backTo: (name) => (name ? `Volver a ${name}` : "Volver a tu empresa"),
    needsYou: (name) => `Te necesitan en ${name}.`,
    notify: (company, title) => `${company}: ${title}`
  },
  err: {
    generic: "No ha funcionado. No se ha perdido nada. Inténtalo de nuevo."
  },
  talks: {
    back: "Atrás",
    skip: "Omitir",
    close: "Cerrar"
  },
  done: {
    undo: "Hecho."
  },
  askAi: {
    review: "Volver a la revisión",
    title: "Preguntar a la IA",
    close: "Cerrar",
    unavailable: "Preguntar a la IA aún no está disponible para esta empresa.",
    reviewPreparation: "Revisar la preparación"
  },
  agents: {
    title: "Agentes",
    none: "Todavía no trabaja ningún agente para esta empresa.",
    offline: "Los agentes aparecen aquí mientras Orvanet está conectado."
  },
  items: {
    askAi: "Volver a Preguntar a la IA",
    pinNotSaved: "Este cambio aún no está guardado. Intenta guardar de nuevo.",
    orderTooLong: "El orden manual admite hasta 500 elementos guardados. Este movimiento no se ha aplicado.",
    orderNotSaved: "Tu orden aún no está guardado.",
    replyNotSent: "No se pudo enviar esta respuesta. Tu texto y tus archivos siguen aquí.",
    editUnsentReply: "Editar respuesta sin enviar"
  },
  people: {
    tab: "Personas",
    activeNow: "Activo ahora",
    away: "Ausente"
  },
  accounts: {
    signInCanceledCode: "Se canceló el inicio de sesión. Pide un código nuevo para intentarlo de nuevo.",
    signInCanceled: "Se canceló el inicio de sesión.",
    signInLinkInvalid: "Este enlace de inicio de sesión está incompleto o dañado. Pide uno nuevo.",
    signInOtherAccount: "Hay otra cuenta abierta en este dispositivo. Cierra primero su sesión para usar este enlace de inicio de sesión.",
    desktopLinkMismatch: "Este enlace de inicio de sesión pertenece a otro inicio de sesión. Usa el enlace del correo más reciente o pide uno nuevo.",
    chooseCompany: "¿Qué empresa quieres abrir?",
    cancel: "Cancelar",
    entryTitle: "¿Adónde quieres ir?",
    entryOpen: (name: string): string => `Abrir ${name}`,
    entryJoin: (name: string): string => `Unirte a ${name}`,
    entryNone: "Ninguna empresa usa todavía esta dirección. Pide a un compañero que te invite.",
    desktopHandoffTitle: "Continúa en la app de Orvanet",
    desktopHandoffBody: "Tu inicio de sesión termina en la app de Orvanet de este ordenador.",
    desktopHandoffOpen: "Abrir Orvanet",
    desktopHandoffInvalid: "Este enlace de inicio de sesión está incompleto. Pide un nuevo correo de inicio de sesión en la app de Orvanet."
  },
  placement: {
    failed: "No se completó. No ha cambiado nada. Inténtalo de nuevo."
  },
  set: {
    aiMatchingPaused:
      "La asignación con IA ha alcanzado el límite de este mes. Las solicitudes se asignan de forma básica hasta el mes que viene; no se pierde nada.",
    aiMatchingPausedToday:
      "La asignación con IA está en pausa hasta mañana: se ha alcanzado el límite de hoy. Mientras tanto, las solicitudes se asignan de forma básica; no se pierde nada."
  },
  setup: {
    emailCardTitle: "Invitar por correo"
  },
  subjects: {
    whichSubject: "¿De qué tema se trata?",
    moveFailed: "No se pudo mover el tema. Inténtalo de nuevo.",
    restored: "Restaurado. Vuelve a estar en el mapa.",
    changeNotSaved: "No se pudo guardar ese cambio. Inténtalo de nuevo.",
    exportSaved: "Registros guardados en Descargas / Orvanet. No se incluye el contenido de los archivos adjuntos."
  },
  suggestion: {
    failed: "No se creó el tema. No se ha perdido nada. Inténtalo de nuevo."
  },
  connect: {
    slackDefaultTeam: "tu espacio de trabajo de Slack",
    loading: "Cargando la solicitud…",
    missing: "Esta solicitud no existe o ya no está disponible.",
    signInFirst: "Inicia sesión en Orvanet para responder a esta solicitud.",
    signIn: "Iniciar sesión",
    asks: (app: string, company: string): string => `${app} pide actuar en tu nombre en ${company}.`,
    explain: "Podrá leer tu trabajo y enviar solicitudes en tu nombre. Puedes desconectarla más tarde en Conexiones.",
    allow: (app: string): string => `Permitir ${app}`,
    deny: "Rechazar",
    allowed: (app: string): string => `${app} está conectada. Puedes cerrar esta página.`,
    denied: "Se rechazó la solicitud. Puedes cerrar esta página."
  },
  staff: {
    title: "Consola del personal",
    signInFirst: "Inicia sesión con tu cuenta del personal para abrir la consola.",
    signIn: "Iniciar sesión",
    unavailable: "La consola del personal no está disponible en esta versión de Orvanet."
  }
};

export default es;
