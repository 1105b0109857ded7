// What the page itself says (loading, waiting, failures, the progress
// store's notices, the sideways hint), in the game's ten languages.
//
// The page speaks the language the player's game speaks: the game tells it
// at every start and when the player picks another one in Options (for the
// next start), and the page keeps that in localStorage for the loading
// screen of the next visit. A new player's page speaks the first of the
// browser's languages that the game has, as the game picks it; English
// otherwise.
'use strict';
window.VosketWords = (function () {
  const KEPT = 'vosket-language'; // localStorage

  const WORDS = {
    en: {
      loading: 'Lighting the campfire…',
      waitNet: 'Waiting for the network:',
      netGone: 'The network is gone; waiting for it to come back:',
      soFar: '{0} ({1} of {2} MB so far)',
      soFarOnly: '{0} ({1} MB so far)',
      checkAgain: 'Check the connection and try again.',
      tryAgain: 'Try again',
      ok: 'OK',
      partMissing: 'Part of the game could not be loaded:',
      cannotGoOn: 'Vosket cannot go on:',
      out: 'The campfire is out until next time.',
      playAgain: 'Play again',
      notFetched: 'The game could not be fetched ({0}).',
      notStarted: 'The game could not start ({0}).',
      incomplete: 'The game arrived incomplete ({0}).',
      damaged: 'The game arrived damaged ({0}).',
      gameStopped: 'The game stopped ({0}).',
      noConnection: '{0}: no connection',
      brokeOff: '{0} broke off after {1} bytes',
      shortOf: '{0}: {1} of {2} bytes',
      'fetching.night': 'Fetching the sound of the night…',
      'fetching.fire': 'Fetching the sound of the fire…',
      'fetching.music': 'Fetching the music…',
      'fetching.rain': 'Fetching the rain…',
      'fetching.photo': 'Fetching the sound of the burning photo…',
      'fetching.letters': 'Fetching the letters of the language…',
      otherTab: 'Vosket is open in another tab.\nPlay here, and that tab stops; nothing is lost either way.',
      playHere: 'Play here',
      tabStopped: 'Vosket is now playing in another tab.\nThis tab has stopped and keeps nothing more.',
      full: 'Vosket cannot keep your progress: this browser’s storage is full.\n' +
        'You can play on; once there is room again, progress is kept again.',
      refused: 'Vosket cannot keep your progress: this browser refuses it storage.\n' +
        'You can play on; this visit lasts until the page closes.',
      repaired: 'Vosket’s saved progress was damaged; the last good copy of it was put back.',
      lost: 'Vosket’s saved progress was damaged and no good copy was left; the campfire starts anew.',
      turn: 'Turn your phone upright to play',
    },
    ko: {
      loading: '모닥불을 피우고 있어요…',
      waitNet: '네트워크를 기다리고 있어요:',
      netGone: '네트워크 연결이 끊겼어요. 다시 연결되기를 기다리고 있어요:',
      soFar: '{0} ({2}MB 중 {1}MB 받음)',
      soFarOnly: '{0} ({1}MB 받음)',
      checkAgain: '연결을 확인한 뒤 다시 시도해 주세요.',
      tryAgain: '다시 시도',
      ok: '확인',
      partMissing: '게임의 일부를 불러오지 못했어요:',
      cannotGoOn: 'Vosket을 계속할 수 없어요:',
      out: '모닥불이 꺼졌어요. 다음에 또 피워요.',
      playAgain: '다시 플레이',
      notFetched: '게임을 받아오지 못했어요 ({0}).',
      notStarted: '게임을 시작하지 못했어요 ({0}).',
      incomplete: '게임 파일을 끝까지 받지 못했어요 ({0}).',
      damaged: '받은 게임 파일이 손상되었어요 ({0}).',
      gameStopped: '게임이 멈췄어요 ({0}).',
      noConnection: '{0}: 연결 없음',
      brokeOff: '{0}: {1}바이트에서 끊김',
      shortOf: '{0}: {2}바이트 중 {1}바이트',
      'fetching.night': '밤의 소리를 받아오고 있어요…',
      'fetching.fire': '불 소리를 받아오고 있어요…',
      'fetching.music': '음악을 받아오고 있어요…',
      'fetching.rain': '빗소리를 받아오고 있어요…',
      'fetching.photo': '사진이 타는 소리를 받아오고 있어요…',
      'fetching.letters': '이 언어의 글꼴을 받아오고 있어요…',
      otherTab: 'Vosket이 다른 탭에서 열려 있어요.\n여기서 플레이하면 그 탭은 멈춰요. 어느 쪽이든 잃는 것은 없어요.',
      playHere: '여기서 플레이',
      tabStopped: 'Vosket이 이제 다른 탭에서 실행 중이에요.\n이 탭은 멈췄고 더 이상 아무것도 저장하지 않아요.',
      full: 'Vosket이 진행 상황을 저장할 수 없어요. 이 브라우저의 저장 공간이 가득 찼어요.\n' +
        '계속 플레이할 수 있고, 공간이 생기면 다시 저장돼요.',
      refused: 'Vosket이 진행 상황을 저장할 수 없어요. 이 브라우저가 저장 공간을 허용하지 않아요.\n' +
        '계속 플레이할 수 있지만, 이번 진행 상황은 페이지를 닫을 때까지만 남아요.',
      repaired: 'Vosket에 저장된 진행 상황이 손상되어, 마지막으로 온전했던 사본으로 되돌렸어요.',
      lost: 'Vosket에 저장된 진행 상황이 손상되었고 온전한 사본이 없어요. 모닥불을 새로 시작해요.',
      turn: '휴대폰을 세로로 돌려서 플레이하세요',
    },
    ja: {
      loading: 'たき火を起こしています…',
      waitNet: 'ネットワークを待っています：',
      netGone: 'ネットワークが切れました。再びつながるのを待っています：',
      soFar: '{0}（{2} MB 中 {1} MB 受信済み）',
      soFarOnly: '{0}（{1} MB 受信済み）',
      checkAgain: '接続を確認して、もう一度お試しください。',
      tryAgain: 'もう一度試す',
      ok: 'OK',
      partMissing: 'ゲームの一部を読み込めませんでした：',
      cannotGoOn: 'Vosket を続けられません：',
      out: 'たき火が消えました。また遊びに来てください。',
      playAgain: 'もう一度遊ぶ',
      notFetched: 'ゲームを取得できませんでした（{0}）。',
      notStarted: 'ゲームを開始できませんでした（{0}）。',
      incomplete: 'ゲームのデータが途中までしか届きませんでした（{0}）。',
      damaged: '届いたゲームのデータが壊れています（{0}）。',
      gameStopped: 'ゲームが停止しました（{0}）。',
      noConnection: '{0}：接続なし',
      brokeOff: '{0}：{1} バイトで途切れました',
      shortOf: '{0}：{2} バイト中 {1} バイト',
      'fetching.night': '夜の音を読み込んでいます…',
      'fetching.fire': '火の音を読み込んでいます…',
      'fetching.music': '音楽を読み込んでいます…',
      'fetching.rain': '雨の音を読み込んでいます…',
      'fetching.photo': '写真が燃える音を読み込んでいます…',
      'fetching.letters': 'この言語の文字を読み込んでいます…',
      otherTab: 'Vosket は別のタブで開いています。\nここで遊ぶと、そのタブは止まります。どちらを選んでも何も失われません。',
      playHere: 'ここで遊ぶ',
      tabStopped: 'Vosket は別のタブで遊ばれています。\nこのタブは停止し、これ以上は何も保存しません。',
      full: 'Vosket の進行状況を保存できません。このブラウザの保存容量がいっぱいです。\n' +
        'このまま遊べます。空きができれば、また保存されます。',
      refused: 'Vosket の進行状況を保存できません。このブラウザが保存を許可していません。\n' +
        'このまま遊べますが、今回の進行状況はページを閉じるまでです。',
      repaired: 'Vosket の保存データが壊れていたため、最後に正常だったコピーに戻しました。',
      lost: 'Vosket の保存データが壊れていて、正常なコピーも残っていませんでした。たき火を最初から始めます。',
      turn: 'スマートフォンを縦にして遊んでください',
    },
    'zh-Hans': {
      loading: '正在点燃篝火…',
      waitNet: '正在等待网络：',
      netGone: '网络已断开，正在等待重新连接：',
      soFar: '{0}（已接收 {1} / {2} MB）',
      soFarOnly: '{0}（已接收 {1} MB）',
      checkAgain: '请检查网络连接后重试。',
      tryAgain: '重试',
      ok: '确定',
      partMissing: '游戏的部分内容未能加载：',
      cannotGoOn: 'Vosket 无法继续：',
      out: '篝火熄灭了，下次再见。',
      playAgain: '再玩一次',
      notFetched: '无法获取游戏（{0}）。',
      notStarted: '游戏无法启动（{0}）。',
      incomplete: '游戏数据未完整送达（{0}）。',
      damaged: '收到的游戏数据已损坏（{0}）。',
      gameStopped: '游戏已停止（{0}）。',
      noConnection: '{0}：无网络连接',
      brokeOff: '{0}：在 {1} 字节处中断',
      shortOf: '{0}：{1} / {2} 字节',
      'fetching.night': '正在获取夜晚的声音…',
      'fetching.fire': '正在获取篝火的声音…',
      'fetching.music': '正在获取音乐…',
      'fetching.rain': '正在获取雨声…',
      'fetching.photo': '正在获取照片燃烧的声音…',
      'fetching.letters': '正在获取该语言的字体…',
      otherTab: 'Vosket 已在另一个标签页中打开。\n在这里玩的话，那个标签页会停止；无论怎样都不会丢失任何内容。',
      playHere: '在这里玩',
      tabStopped: 'Vosket 现在正在另一个标签页中运行。\n此标签页已停止，不再保存任何内容。',
      full: 'Vosket 无法保存你的进度：此浏览器的存储空间已满。\n你可以继续玩；一旦有了空间，进度会再次被保存。',
      refused: 'Vosket 无法保存你的进度：此浏览器不允许它使用存储空间。\n你可以继续玩；本次的进度只保留到关闭页面为止。',
      repaired: 'Vosket 保存的进度已损坏，已恢复最后一份完好的副本。',
      lost: 'Vosket 保存的进度已损坏，且没有完好的副本，篝火将重新开始。',
      turn: '请将手机竖屏游玩',
    },
    'zh-Hant': {
      loading: '正在點燃營火…',
      waitNet: '正在等待網路：',
      netGone: '網路已中斷，正在等待重新連線：',
      soFar: '{0}（已接收 {1} / {2} MB）',
      soFarOnly: '{0}（已接收 {1} MB）',
      checkAgain: '請檢查網路連線後再試一次。',
      tryAgain: '再試一次',
      ok: '確定',
      partMissing: '遊戲的部分內容無法載入：',
      cannotGoOn: 'Vosket 無法繼續：',
      out: '營火熄滅了，下次見。',
      playAgain: '再玩一次',
      notFetched: '無法取得遊戲（{0}）。',
      notStarted: '遊戲無法啟動（{0}）。',
      incomplete: '遊戲資料未完整送達（{0}）。',
      damaged: '收到的遊戲資料已損毀（{0}）。',
      gameStopped: '遊戲已停止（{0}）。',
      noConnection: '{0}：沒有網路連線',
      brokeOff: '{0}：在 {1} 位元組處中斷',
      shortOf: '{0}：{1} / {2} 位元組',
      'fetching.night': '正在取得夜晚的聲音…',
      'fetching.fire': '正在取得營火的聲音…',
      'fetching.music': '正在取得音樂…',
      'fetching.rain': '正在取得雨聲…',
      'fetching.photo': '正在取得照片燃燒的聲音…',
      'fetching.letters': '正在取得這個語言的字型…',
      otherTab: 'Vosket 已在另一個分頁中開啟。\n在這裡玩的話，那個分頁會停止；無論如何都不會遺失任何內容。',
      playHere: '在這裡玩',
      tabStopped: 'Vosket 現在在另一個分頁中執行。\n這個分頁已停止，不再儲存任何內容。',
      full: 'Vosket 無法儲存你的進度：這個瀏覽器的儲存空間已滿。\n你可以繼續玩；有空間後，進度會再次儲存。',
      refused: 'Vosket 無法儲存你的進度：這個瀏覽器不允許它使用儲存空間。\n你可以繼續玩；這次的進度只會保留到關閉頁面為止。',
      repaired: 'Vosket 儲存的進度已損毀，已還原最後一份完好的副本。',
      lost: 'Vosket 儲存的進度已損毀，且沒有完好的副本，營火將重新開始。',
      turn: '請將手機轉為直向遊玩',
    },
    es: {
      loading: 'Encendiendo el fuego…',
      waitNet: 'Esperando a la red:',
      netGone: 'Se perdió la conexión; esperando a que vuelva:',
      soFar: '{0} ({1} de {2} MB hasta ahora)',
      soFarOnly: '{0} ({1} MB hasta ahora)',
      checkAgain: 'Comprueba la conexión e inténtalo de nuevo.',
      tryAgain: 'Reintentar',
      ok: 'Aceptar',
      partMissing: 'No se pudo cargar una parte del juego:',
      cannotGoOn: 'Vosket no puede continuar:',
      out: 'El fuego se ha apagado. Hasta la próxima.',
      playAgain: 'Volver a jugar',
      notFetched: 'No se pudo descargar el juego ({0}).',
      notStarted: 'El juego no pudo iniciarse ({0}).',
      incomplete: 'El juego llegó incompleto ({0}).',
      damaged: 'El juego llegó dañado ({0}).',
      gameStopped: 'El juego se detuvo ({0}).',
      noConnection: '{0}: sin conexión',
      brokeOff: '{0} se cortó tras {1} bytes',
      shortOf: '{0}: {1} de {2} bytes',
      'fetching.night': 'Descargando los sonidos de la noche…',
      'fetching.fire': 'Descargando el sonido del fuego…',
      'fetching.music': 'Descargando la música…',
      'fetching.rain': 'Descargando la lluvia…',
      'fetching.photo': 'Descargando el sonido de la foto al arder…',
      'fetching.letters': 'Descargando las letras del idioma…',
      otherTab: 'Vosket está abierto en otra pestaña.\nSi juegas aquí, esa pestaña se detiene; en ningún caso se pierde nada.',
      playHere: 'Jugar aquí',
      tabStopped: 'Ahora Vosket se juega en otra pestaña.\nEsta pestaña se ha detenido y ya no guarda nada.',
      full: 'Vosket no puede guardar tu progreso: el almacenamiento de este navegador está lleno.\n' +
        'Puedes seguir jugando; cuando vuelva a haber espacio, el progreso se guardará de nuevo.',
      refused: 'Vosket no puede guardar tu progreso: este navegador no le permite almacenar datos.\n' +
        'Puedes seguir jugando; esta partida dura hasta que cierres la página.',
      repaired: 'El progreso guardado de Vosket estaba dañado; se ha recuperado su última copia buena.',
      lost: 'El progreso guardado de Vosket estaba dañado y no quedaba ninguna copia buena; el fuego empieza de nuevo.',
      turn: 'Pon el teléfono en vertical para jugar',
    },
    ru: {
      loading: 'Разжигаем костёр…',
      waitNet: 'Ждём сеть:',
      netGone: 'Сеть пропала; ждём, когда она вернётся:',
      soFar: '{0} (получено {1} из {2} МБ)',
      soFarOnly: '{0} (получено {1} МБ)',
      checkAgain: 'Проверьте подключение и попробуйте снова.',
      tryAgain: 'Попробовать снова',
      ok: 'ОК',
      partMissing: 'Не удалось загрузить часть игры:',
      cannotGoOn: 'Vosket не может продолжить:',
      out: 'Костёр погас. До следующего раза.',
      playAgain: 'Играть снова',
      notFetched: 'Не удалось загрузить игру ({0}).',
      notStarted: 'Не удалось запустить игру ({0}).',
      incomplete: 'Игра загрузилась не полностью ({0}).',
      damaged: 'Загруженная игра повреждена ({0}).',
      gameStopped: 'Игра остановилась ({0}).',
      noConnection: '{0}: нет соединения',
      brokeOff: '{0}: обрыв после {1} байт',
      shortOf: '{0}: {1} из {2} байт',
      'fetching.night': 'Загружаем звуки ночи…',
      'fetching.fire': 'Загружаем звук костра…',
      'fetching.music': 'Загружаем музыку…',
      'fetching.rain': 'Загружаем шум дождя…',
      'fetching.photo': 'Загружаем звук горящей фотографии…',
      'fetching.letters': 'Загружаем шрифты языка…',
      otherTab: 'Vosket открыт в другой вкладке.\nЕсли играть здесь, та вкладка остановится; в любом случае ничего не потеряется.',
      playHere: 'Играть здесь',
      tabStopped: 'Теперь Vosket идёт в другой вкладке.\nЭта вкладка остановлена и больше ничего не сохраняет.',
      full: 'Vosket не может сохранить ваш прогресс: хранилище этого браузера заполнено.\n' +
        'Можно играть дальше; когда место освободится, прогресс снова будет сохраняться.',
      refused: 'Vosket не может сохранить ваш прогресс: этот браузер не даёт ему хранилище.\n' +
        'Можно играть дальше; прогресс сохранится только до закрытия страницы.',
      repaired: 'Сохранённый прогресс Vosket был повреждён; восстановлена последняя исправная копия.',
      lost: 'Сохранённый прогресс Vosket был повреждён, и исправных копий не осталось; костёр начинается заново.',
      turn: 'Поверните телефон вертикально, чтобы играть',
    },
    pt: {
      loading: 'Acendendo a fogueira…',
      waitNet: 'Aguardando a rede:',
      netGone: 'A conexão caiu; aguardando que ela volte:',
      soFar: '{0} ({1} de {2} MB até agora)',
      soFarOnly: '{0} ({1} MB até agora)',
      checkAgain: 'Verifique a conexão e tente novamente.',
      tryAgain: 'Tentar novamente',
      ok: 'OK',
      partMissing: 'Não foi possível carregar parte do jogo:',
      cannotGoOn: 'O Vosket não pode continuar:',
      out: 'A fogueira se apagou. Até a próxima.',
      playAgain: 'Jogar de novo',
      notFetched: 'Não foi possível baixar o jogo ({0}).',
      notStarted: 'Não foi possível iniciar o jogo ({0}).',
      incomplete: 'O jogo chegou incompleto ({0}).',
      damaged: 'O jogo chegou danificado ({0}).',
      gameStopped: 'O jogo parou ({0}).',
      noConnection: '{0}: sem conexão',
      brokeOff: '{0} foi interrompido após {1} bytes',
      shortOf: '{0}: {1} de {2} bytes',
      'fetching.night': 'Baixando os sons da noite…',
      'fetching.fire': 'Baixando o som da fogueira…',
      'fetching.music': 'Baixando a música…',
      'fetching.rain': 'Baixando o som da chuva…',
      'fetching.photo': 'Baixando o som da foto queimando…',
      'fetching.letters': 'Baixando as letras do idioma…',
      otherTab: 'O Vosket está aberto em outra aba.\nSe você jogar aqui, aquela aba para; nada se perde em nenhum dos casos.',
      playHere: 'Jogar aqui',
      tabStopped: 'O Vosket agora está aberto em outra aba.\nEsta aba parou e não guarda mais nada.',
      full: 'O Vosket não consegue salvar seu progresso: o armazenamento deste navegador está cheio.\n' +
        'Você pode continuar jogando; quando houver espaço de novo, o progresso volta a ser salvo.',
      refused: 'O Vosket não consegue salvar seu progresso: este navegador não permite que ele guarde dados.\n' +
        'Você pode continuar jogando; esta visita dura até a página ser fechada.',
      repaired: 'O progresso salvo do Vosket estava danificado; a última cópia boa foi restaurada.',
      lost: 'O progresso salvo do Vosket estava danificado e não restou nenhuma cópia boa; a fogueira começa do zero.',
      turn: 'Coloque o celular na vertical para jogar',
    },
    th: {
      loading: 'กำลังจุดกองไฟ…',
      waitNet: 'กำลังรอเครือข่าย:',
      netGone: 'การเชื่อมต่อหายไป กำลังรอให้กลับมา:',
      soFar: '{0} (ได้รับแล้ว {1} จาก {2} MB)',
      soFarOnly: '{0} (ได้รับแล้ว {1} MB)',
      checkAgain: 'ตรวจสอบการเชื่อมต่อแล้วลองใหม่อีกครั้ง',
      tryAgain: 'ลองใหม่',
      ok: 'ตกลง',
      partMissing: 'โหลดเกมบางส่วนไม่สำเร็จ:',
      cannotGoOn: 'Vosket ไปต่อไม่ได้:',
      out: 'กองไฟดับแล้ว ไว้พบกันใหม่ครั้งหน้า',
      playAgain: 'เล่นอีกครั้ง',
      notFetched: 'ดาวน์โหลดเกมไม่สำเร็จ ({0})',
      notStarted: 'เริ่มเกมไม่สำเร็จ ({0})',
      incomplete: 'ได้รับเกมไม่ครบ ({0})',
      damaged: 'ไฟล์เกมที่ได้รับเสียหาย ({0})',
      gameStopped: 'เกมหยุดทำงาน ({0})',
      noConnection: '{0}: ไม่มีการเชื่อมต่อ',
      brokeOff: '{0} ขาดหายหลังจาก {1} ไบต์',
      shortOf: '{0}: {1} จาก {2} ไบต์',
      'fetching.night': 'กำลังโหลดเสียงยามค่ำคืน…',
      'fetching.fire': 'กำลังโหลดเสียงกองไฟ…',
      'fetching.music': 'กำลังโหลดเพลง…',
      'fetching.rain': 'กำลังโหลดเสียงฝน…',
      'fetching.photo': 'กำลังโหลดเสียงรูปถ่ายที่กำลังไหม้…',
      'fetching.letters': 'กำลังโหลดแบบอักษรของภาษานี้…',
      otherTab: 'Vosket เปิดอยู่ในแท็บอื่น\nถ้าเล่นที่นี่ แท็บนั้นจะหยุด ไม่ว่าทางไหนก็ไม่มีอะไรหายไป',
      playHere: 'เล่นที่นี่',
      tabStopped: 'ตอนนี้ Vosket เล่นอยู่ในแท็บอื่น\nแท็บนี้หยุดแล้วและจะไม่บันทึกอะไรอีก',
      full: 'Vosket บันทึกความคืบหน้าไม่ได้: พื้นที่เก็บข้อมูลของเบราว์เซอร์นี้เต็มแล้ว\n' +
        'เล่นต่อได้ เมื่อมีพื้นที่อีกครั้ง ความคืบหน้าจะถูกบันทึกอีก',
      refused: 'Vosket บันทึกความคืบหน้าไม่ได้: เบราว์เซอร์นี้ไม่อนุญาตให้เก็บข้อมูล\n' +
        'เล่นต่อได้ แต่ความคืบหน้าครั้งนี้จะอยู่จนกว่าจะปิดหน้านี้เท่านั้น',
      repaired: 'ความคืบหน้าที่บันทึกไว้ของ Vosket เสียหาย จึงกู้คืนสำเนาล่าสุดที่ยังดีอยู่แล้ว',
      lost: 'ความคืบหน้าที่บันทึกไว้ของ Vosket เสียหาย และไม่มีสำเนาที่ดีเหลืออยู่ กองไฟจะเริ่มใหม่',
      turn: 'หมุนโทรศัพท์เป็นแนวตั้งเพื่อเล่น',
    },
    vi: {
      loading: 'Đang nhóm lửa trại…',
      waitNet: 'Đang chờ mạng:',
      netGone: 'Mất kết nối mạng; đang chờ kết nối trở lại:',
      soFar: '{0} (đã nhận {1} / {2} MB)',
      soFarOnly: '{0} (đã nhận {1} MB)',
      checkAgain: 'Hãy kiểm tra kết nối và thử lại.',
      tryAgain: 'Thử lại',
      ok: 'OK',
      partMissing: 'Không tải được một phần của trò chơi:',
      cannotGoOn: 'Vosket không thể tiếp tục:',
      out: 'Lửa trại đã tắt. Hẹn gặp lại lần sau.',
      playAgain: 'Chơi lại',
      notFetched: 'Không tải được trò chơi ({0}).',
      notStarted: 'Không khởi động được trò chơi ({0}).',
      incomplete: 'Trò chơi tải về không đầy đủ ({0}).',
      damaged: 'Trò chơi tải về bị hỏng ({0}).',
      gameStopped: 'Trò chơi đã dừng ({0}).',
      noConnection: '{0}: không có kết nối',
      brokeOff: '{0} bị ngắt sau {1} byte',
      shortOf: '{0}: {1} / {2} byte',
      'fetching.night': 'Đang tải âm thanh ban đêm…',
      'fetching.fire': 'Đang tải tiếng lửa cháy…',
      'fetching.music': 'Đang tải nhạc…',
      'fetching.rain': 'Đang tải tiếng mưa…',
      'fetching.photo': 'Đang tải tiếng ảnh cháy…',
      'fetching.letters': 'Đang tải phông chữ của ngôn ngữ…',
      otherTab: 'Vosket đang mở ở một thẻ khác.\nNếu chơi ở đây, thẻ kia sẽ dừng; dù thế nào cũng không mất gì.',
      playHere: 'Chơi ở đây',
      tabStopped: 'Vosket hiện đang chạy ở một thẻ khác.\nThẻ này đã dừng và không lưu gì thêm.',
      full: 'Vosket không thể lưu tiến trình của bạn: bộ nhớ của trình duyệt này đã đầy.\n' +
        'Bạn vẫn có thể chơi tiếp; khi có chỗ trống, tiến trình sẽ lại được lưu.',
      refused: 'Vosket không thể lưu tiến trình của bạn: trình duyệt này không cho phép lưu trữ.\n' +
        'Bạn vẫn có thể chơi tiếp; lần chơi này chỉ được giữ đến khi đóng trang.',
      repaired: 'Tiến trình đã lưu của Vosket bị hỏng; bản sao tốt gần nhất đã được khôi phục.',
      lost: 'Tiến trình đã lưu của Vosket bị hỏng và không còn bản sao tốt nào; lửa trại bắt đầu lại từ đầu.',
      turn: 'Hãy xoay dọc điện thoại để chơi',
    },
  };

  // A browser's language tag as one of the game's, as the game reads a
  // locale: Chinese of Taiwan, Hong Kong and Macau, or marked Hant, is
  // Traditional; other Chinese Simplified; otherwise the primary subtag.
  function ofTag(tag) {
    const t = String(tag || '').toLowerCase().replace(/_/g, '-');
    if (/^zh(-|$)/.test(t)) return /(^|-)(hant|tw|hk|mo)(-|$)/.test(t) ? 'zh-Hant' : 'zh-Hans';
    const primary = t.split('-')[0];
    for (const name of Object.keys(WORDS)) if (name.toLowerCase() === primary) return name;
    return null;
  }

  function kept() {
    try { return ofTag(localStorage.getItem(KEPT)); } catch (e) { return null; }
  }

  function fromBrowser() {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (const tag of list.filter(Boolean)) {
      const name = ofTag(tag);
      if (name) return name;
    }
    return 'en';
  }

  let language = kept() || fromBrowser();

  function apply() {
    document.documentElement.lang = language;
  }
  apply();

  return {
    get language() { return language; },
    // The text of key, {0}, {1}... filled from args; English where the
    // language has none.
    say(key, ...args) {
      const text = (WORDS[language] && WORDS[language][key]) || WORDS.en[key] || key;
      return text.replace(/\{(\d)\}/g, (m, i) => String(args[Number(i)]));
    },
    // The game speaks tag: from now (and at the next start) when now, only
    // from the next start otherwise. An unknown tag changes nothing. True
    // when the page's language changed now.
    speak(tag, now) {
      const name = ofTag(tag);
      if (!name) return false;
      try { localStorage.setItem(KEPT, name); } catch (e) { /* kept for this visit only */ }
      if (!now || name === language) return false;
      language = name;
      apply();
      return true;
    },
    ofTag,
  };
})();
